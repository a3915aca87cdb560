; The Windows installer of stdcurve, built by makensis (packaging/windows.cmake):
;   makensis -DVERSION=1.0.0 -DPROGRAMME=stdcurve.exe -DICONE=stdcurve.ico
;            -DSORTIE=stdcurve-1.0.0-setup.exe stdcurve.nsi
; Installs the program into Program Files for every user of the machine, with a
; Start-menu shortcut and an uninstaller listed among the installed programs.
; /S installs or uninstalls without a question.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define NOM "stdcurve"
!define TITRE "stdcurve - laboratory standard curves"
!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NOM}"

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
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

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
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${NOM}.lnk"
  Delete "$INSTDIR\stdcurve.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${CLE_DESINSTALLATION}"
SectionEnd
