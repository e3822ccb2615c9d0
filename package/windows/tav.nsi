; The Windows installer: the programs and the shipped files into Program Files, an entry in the
; Start menu that opens the shell in the user's own data folder, and an uninstaller registered
; with Windows that leaves that folder alone.
; Defined by the build: VERSION, FILES (the zip's folder "tav"), OUTFILE.
; 64-bit, as the programs are.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
!include FileFunc.nsh
!include LogicLib.nsh
!include x64.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tav"
!define ENTRY "$SMPROGRAMS\Тест Сонди.lnk"

Name "Тест Сонди ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\tav"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"
ShowInstDetails nevershow
ShowUninstDetails nevershow

; The data folder the user names (on the page, or /DATA=FOLDER on the command line); left as
; it is, each user works in %LOCALAPPDATA%\tav.
Var DataFolder
Var DefaultDataFolder

Page directory
PageEx directory
  DirVar $DataFolder
  DirText "Папка данных: база обследований, тексты и портреты. Каждый пользователь по умолчанию работает в своей папке %LOCALAPPDATA%\tav; названная здесь папка будет общей." "Папка данных"
PageExEnd
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  StrCpy $DefaultDataFolder "$LOCALAPPDATA\tav"
  StrCpy $DataFolder $DefaultDataFolder
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DATA=" $1
  ${IfNot} ${Errors}
  ${AndIf} $1 != ""
    StrCpy $DataFolder $1
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${FILES}\tavmain.exe"
  File "${FILES}\mab.exe"
  File "${FILES}\tavtool.exe"
  File "${FILES}\tav1.txt"
  File "${FILES}\tav.txt"
  File "${FILES}\tav.doc"
  File "${FILES}\r*.pcx"
  File "${FILES}\ЧИТАЙТЕ.txt"
  File "${FILES}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Started in the program's folder, the shell takes the user's own folder instead.
  SetShellVarContext all
  ${If} $DataFolder == $DefaultDataFolder
    CreateShortcut "${ENTRY}" "$INSTDIR\tavmain.exe" "" "$INSTDIR\tavmain.exe" 0
  ${Else}
    CreateShortcut "${ENTRY}" "$INSTDIR\tavmain.exe" '"$DataFolder"' "$INSTDIR\tavmain.exe" 0
  ${EndIf}

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Тест Сонди (tav)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "tav developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavmain.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there: the users' data folders, and anything a user left in the
; program's folder, stay.
Section "Uninstall"
  Delete "$INSTDIR\tavmain.exe"
  Delete "$INSTDIR\mab.exe"
  Delete "$INSTDIR\tavtool.exe"
  Delete "$INSTDIR\tav1.txt"
  Delete "$INSTDIR\tav.txt"
  Delete "$INSTDIR\tav.doc"
  Delete "$INSTDIR\r*.pcx"
  Delete "$INSTDIR\ЧИТАЙТЕ.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  SetShellVarContext all
  Delete "${ENTRY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
