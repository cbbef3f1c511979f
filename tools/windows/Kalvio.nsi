; The Windows installer: the programs and their files in Program Files, a Start-menu
; shortcut, an entry in the system's list of programs and an uninstaller. Built by
; tools/windows/package, which hands in VERSION, STAGE (the folder of files to install,
; listed in STAGE\files.nsh and STAGE\unfiles.nsh), ICON (the program's) and OUTFILE.
; A 64-bit installer for a 64-bit program: it runs where the program runs.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
Name "Kalvio ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kalvio"
Icon "${ICON}"
UninstallIcon "${ICON}"
; The program speaks Russian; so does its installer.
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "Kalvio"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "Morvel"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "Morvel"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Kalvio ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvio"
!define SHORTCUT "$SMPROGRAMS\Kalvio.lnk"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; A 64-bit program: its registry entries in the 64-bit view, the shortcut for every user.
Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  !include "${STAGE}\files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts in the program's folder, where Help and the register browser
  ; look for their files.
  CreateShortcut "${SHORTCUT}" "$INSTDIR\kalvio.exe" "" "$INSTDIR\kalvio.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kalvio"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Morvel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kalvio.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: the user's settings (HKCU\Software\Morvel\Kalvio),
; the service record and readings in the user's folders, and any file of the user's own
; in the program's folder stay.
Section Uninstall
  !include "${STAGE}\unfiles.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
