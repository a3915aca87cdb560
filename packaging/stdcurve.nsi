; The Windows installer of stdcurve, built by makensis (packaging/windows.cmake):
;   makensis -DVERSION=1.0.0 -DPROGRAMME=stdcurve.exe -DICONE=stdcurve.ico
;            -DLICENCE=LICENSE.txt -DSORTIE=stdcurve-1.0.0-setup.exe stdcurve.nsi
; Shows the licences, installs the program into Program Files for every user
; of the machine, with a Start-menu shortcut, the two file types (.stdcurve for
; standards, .unknowns for unknowns) opened by the program, and an uninstaller
; listed among the installed programs. /S installs or uninstalls without a
; question.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define NOM "stdcurve"
!define TITRE "stdcurve - laboratory standard curves"
!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NOM}"
!define CLASSES "Software\Classes"

Name "${TITRE}"
OutFile "${SORTIE}"
InstallDir "$PROGRAMFILES64\${NOM}"
InstallDirRegKey HKLM "${CLE_DESINSTALLATION}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${NOM} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${NOM}"
VIAddVersionKey /LANG=1033 "FileDescription" "${TITRE} (installer)"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\stdcurve.exe"
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A file type: its extension names a class, whose description, icon and
; "Open" command Explorer shows and runs.
!macro TYPE_FICHIER EXTENSION CLASSE DESCRIPTION
  WriteRegStr HKLM "${CLASSES}\${EXTENSION}" "" "${CLASSE}"
  WriteRegStr HKLM "${CLASSES}\${CLASSE}" "" "${DESCRIPTION}"
  WriteRegStr HKLM "${CLASSES}\${CLASSE}\DefaultIcon" "" "$INSTDIR\stdcurve.exe,0"
  WriteRegStr HKLM "${CLASSES}\${CLASSE}\shell\open\command" "" '"$INSTDIR\stdcurve.exe" "%1"'
!macroend

; Removes the class, and the extension while it still names it (another
; program may have taken the extension since).
!macro SANS_TYPE_FICHIER EXTENSION CLASSE
  ReadRegStr $0 HKLM "${CLASSES}\${EXTENSION}" ""
  StrCmp $0 "${CLASSE}" 0 +2
    DeleteRegKey HKLM "${CLASSES}\${EXTENSION}"
  DeleteRegKey HKLM "${CLASSES}\${CLASSE}"
!macroend

; SHCNE_ASSOCCHANGED: Explorer shows the new icons and descriptions at once.
!macro TYPES_CHANGES
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "stdcurve"
  SetOutPath "$INSTDIR"
  File "/oname=stdcurve.exe" "${PROGRAMME}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NOM}.lnk" "$INSTDIR\stdcurve.exe" "" "$INSTDIR\stdcurve.exe" 0

  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayName" "${TITRE}"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayIcon" "$INSTDIR\stdcurve.exe,0"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "Publisher" "The stdcurve developers"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "NoModify" 1
  WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "NoRepair" 1

  !insertmacro TYPE_FICHIER ".stdcurve" "stdcurve.Standards" "Standard curve standards"
  !insertmacro TYPE_FICHIER ".unknowns" "stdcurve.Unknowns" "Standard curve unknowns"
  !insertmacro TYPES_CHANGES
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${NOM}.lnk"
  Delete "$INSTDIR\stdcurve.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${CLE_DESINSTALLATION}"
  !insertmacro SANS_TYPE_FICHIER ".stdcurve" "stdcurve.Standards"
  !insertmacro SANS_TYPE_FICHIER ".unknowns" "stdcurve.Unknowns"
  !insertmacro TYPES_CHANGES
SectionEnd
