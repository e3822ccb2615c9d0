; The Windows installer: the programs and the shipped files into Program Files, an entry in the
; Start menu that opens the shell in the user's own data folder, and an uninstaller registered
; with Windows that leaves that folder alone.
; Defined by the build: VERSION, FILES (the zip's folder "tav"), OUTFILE, ICON.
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
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1049 "ProductName" "Тест Сонди"
VIAddVersionKey /LANG=1049 "CompanyName" "tav project"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы «Тест Сонди»"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "MIT (Expat), tav project"
; The installed files are dated at installation, not by the build machine's clock, so the
; same files give the same installer.
SetDateSave off
; A file that cannot be replaced stops the installation; it is never skipped.
AllowSkipFiles off
InstallDir "$PROGRAMFILES64\tav"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"
ShowInstDetails nevershow
ShowUninstDetails nevershow

; The data folder the user names (on the page, or /DATA=FOLDER on the command line, the
; folder in quotes or the whole argument); left as it is, each user works in
; %LOCALAPPDATA%\tav. The folder named is kept with the uninstall entry and offered again.
Var DataFolder
Var DefaultDataFolder

Page directory
PageEx directory
  Caption ": папка данных"
  DirVar $DataFolder
  DirText "Папка данных: база обследований, тексты и портреты. Каждый пользователь по умолчанию работает в своей папке %LOCALAPPDATA%\tav; названная здесь папка будет общей." "Папка данных"
PageExEnd
Page instfiles
UninstPage instfiles

; Ends the installer before it changes anything: the reason in a window (none when silent)
; and the exit code given.
!macro Refuse code text
  IfSilent +2
    MessageBox MB_OK|MB_ICONSTOP "${text}"
  SetErrorLevel ${code}
  Quit
!macroend

; The next argument of $R0 as Windows splits a command line: spaces part the arguments,
; quotes anywhere in one keep its spaces and are taken away. $R1 the argument ("" when none
; is left), $R0 what follows.
Function NextArgument
  StrCpy $R1 ""
  StrCpy $R3 0
  ${Do}
    StrCpy $R2 $R0 1
    ${If} $R2 != " "
      ${Break}
    ${EndIf}
    StrCpy $R0 $R0 "" 1
  ${Loop}
  ${Do}
    StrCpy $R2 $R0 1
    ${If} $R2 == ""
      ${Break}
    ${EndIf}
    StrCpy $R0 $R0 "" 1
    ${If} $R2 == '"'
      IntOp $R3 1 - $R3
    ${ElseIf} $R2 == " "
    ${AndIf} $R3 == 0
      ${Break}
    ${Else}
      StrCpy $R1 "$R1$R2"
    ${EndIf}
  ${Loop}
FunctionEnd

; The options of the command line: /S and NSIS's own /D=FOLDER (the last, as NSIS takes it),
; /DATA=FOLDER with a full path. Anything else is refused.
Function ReadOptions
  ${GetParameters} $R0
  ${Do}
    Call NextArgument
    ${If} $R1 == ""
      ${Break}
    ${EndIf}
    StrCpy $R4 $R1 6
    StrCpy $R5 $R1 3
    ${If} $R4 == "/DATA="
      StrCpy $R6 $R1 "" 6
      StrCpy $R7 $R6 2 1
      StrCpy $R8 $R6 2
      ${If} $R7 != ":\"
      ${AndIf} $R8 != "\\"
        !insertmacro Refuse 2 "Папка данных /DATA= должна быть указана полным путём, например /DATA=$\"C:\Обследования$\": $R1"
      ${EndIf}
      StrCpy $DataFolder $R6
    ${ElseIf} $R1 == "/S"
    ${ElseIf} $R1 == "/NCRC"
    ${ElseIf} $R5 == "/D="
      ${Break}
    ${Else}
      !insertmacro Refuse 2 "Неизвестный параметр установки: $R1. Программа установки понимает /S (без вопросов), /DATA=ПАПКА (папка данных) и /D=ПАПКА (папка программы)."
    ${EndIf}
  ${Loop}
FunctionEnd

Function .onInit
  SetRegView 64
  StrCpy $DefaultDataFolder "$LOCALAPPDATA\tav"
  ; The folder named at the last installation, if one was.
  ReadRegStr $DataFolder HKLM "${UNINSTALL_KEY}" "DataFolder"
  ${If} $DataFolder == ""
    StrCpy $DataFolder $DefaultDataFolder
  ${EndIf}
  Call ReadOptions
FunctionEnd

; The uninstaller asks first, naming the data folder that stays.
Function un.onInit
  SetRegView 64
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DataFolder"
  ${If} $0 == ""
    StrCpy $0 "%LOCALAPPDATA%\tav (у каждого пользователя своя)"
  ${EndIf}
  IfSilent +3
    MessageBox MB_YESNO|MB_ICONQUESTION "Папка данных $0 остаётся на месте со всем, что в ней есть: базой обследований, текстами и портретами.$\r$\n$\r$\nУдалить программу «Тест Сонди» из $INSTDIR?" IDYES +2
    Quit
FunctionEnd

; A program of an earlier installation still running would keep its old file: the user is asked
; to close it (a silent installation ends with code 3), before anything is changed.
Function CheckNotRunning
  ${Do}
    StrCpy $R1 ""
    ${ForEach} $R0 0 2 + 1
      ${If} $R0 == 0
        StrCpy $R2 "tavmain.exe"
      ${ElseIf} $R0 == 1
        StrCpy $R2 "mab.exe"
      ${Else}
        StrCpy $R2 "tavtool.exe"
      ${EndIf}
      ${If} ${FileExists} "$INSTDIR\$R2"
        ClearErrors
        FileOpen $R3 "$INSTDIR\$R2" a
        ${If} ${Errors}
          StrCpy $R1 "$R1 $R2"
        ${Else}
          FileClose $R3
        ${EndIf}
      ${EndIf}
    ${Next}
    ${If} $R1 == ""
      ${Break}
    ${EndIf}
    IfSilent 0 +3
      SetErrorLevel 3
      Quit
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Программы «Теста Сонди» запущены:$R1. Закройте их и нажмите «Повтор»; «Отмена» прекращает установку, ничего не меняя." IDRETRY +3
      SetErrorLevel 3
      Quit
  ${Loop}
FunctionEnd

; An upgrade is all or nothing: the installed files are first moved aside into a folder of
; their own in the program's folder, and put back if anything fails; the data folder is never
; touched. A directory in the way of a file is left where it is (the copy then fails).
!define BACKUP "$INSTDIR\прежняя версия"
; 0 nothing changed yet, 1 moving the installed files aside, 2 copying the new ones.
Var Stage
Var MoveFailed

; Moves the files (not directories) matching $R1 in the subfolder $R0 ("" or "\fonts") from
; the tree $R8 to the tree $R9, replacing what is there; $MoveFailed is 1 if one could not be.
Function MoveMatching
  ${Do}
    FindFirst $R2 $R3 "$R8$R0\$R1"
    ${DoWhile} $R3 != ""
      ${IfNot} ${FileExists} "$R8$R0\$R3\*.*"
        ${Break}
      ${EndIf}
      FindNext $R2 $R3
    ${Loop}
    FindClose $R2
    ${If} $R3 == ""
      ${Break}
    ${EndIf}
    Delete "$R9$R0\$R3"
    ClearErrors
    Rename "$R8$R0\$R3" "$R9$R0\$R3"
    ${If} ${Errors}
      StrCpy $MoveFailed 1
      ${Break}
    ${EndIf}
  ${Loop}
FunctionEnd

; Calls FUNCTION for each name the installer puts in the program's folder ($R0 the subfolder,
; $R1 the name or pattern), as the uninstaller lists them.
!macro ForEachInstalled FUNCTION
  !insertmacro OnName ${FUNCTION} "" "tavmain.exe"
  !insertmacro OnName ${FUNCTION} "" "mab.exe"
  !insertmacro OnName ${FUNCTION} "" "tavtool.exe"
  !insertmacro OnName ${FUNCTION} "" "tav1.txt"
  !insertmacro OnName ${FUNCTION} "" "tav.txt"
  !insertmacro OnName ${FUNCTION} "" "tav.doc"
  !insertmacro OnName ${FUNCTION} "" "r*.pcx"
  !insertmacro OnName ${FUNCTION} "" "ЧИТАЙТЕ.txt"
  !insertmacro OnName ${FUNCTION} "" "LICENSE.txt"
  !insertmacro OnName ${FUNCTION} "" "LICENSE-libharu.txt"
  !insertmacro OnName ${FUNCTION} "" "uninstall.exe"
  !insertmacro OnName ${FUNCTION} "\fonts" "DejaVuSans.ttf"
  !insertmacro OnName ${FUNCTION} "\fonts" "DejaVuSans-Bold.ttf"
  !insertmacro OnName ${FUNCTION} "\fonts" "DejaVuSansMono.ttf"
  !insertmacro OnName ${FUNCTION} "\fonts" "DejaVuSansMono-Bold.ttf"
  !insertmacro OnName ${FUNCTION} "\fonts" "LICENSE.txt"
!macroend
!macro OnName FUNCTION FOLDER NAME
  StrCpy $R0 "${FOLDER}"
  StrCpy $R1 "${NAME}"
  Call ${FUNCTION}
!macroend

Function DeleteMatching
  Delete "$INSTDIR$R0\$R1"
FunctionEnd

; The files of the installation moved aside (MoveAside) or back (PutBack).
Function MoveAside
  StrCpy $R8 "$INSTDIR"
  StrCpy $R9 "${BACKUP}"
  !insertmacro ForEachInstalled MoveMatching
FunctionEnd
Function PutBack
  StrCpy $R8 "${BACKUP}"
  StrCpy $R9 "$INSTDIR"
  !insertmacro ForEachInstalled MoveMatching
FunctionEnd

; A failed installation puts the earlier files back and removes what it added; the reason in a
; window (none when silent) and exit code 4, or 5 if the earlier files could not all be put back
; (they stay in the folder ${BACKUP}).
Function .onInstFailed
  ${If} $Stage == 0
    Return
  ${EndIf}
  ${If} $Stage == 2
    !insertmacro ForEachInstalled DeleteMatching
  ${EndIf}
  StrCpy $MoveFailed 0
  Call PutBack
  ${If} $MoveFailed == 0
    RMDir /r "${BACKUP}"
    RMDir "$INSTDIR\fonts"
    RMDir "$INSTDIR"
    IfSilent +2
      MessageBox MB_OK|MB_ICONSTOP "Установка не удалась, файл в папке $INSTDIR не удалось записать. Прежние файлы программы восстановлены, ничего не изменено."
    SetErrorLevel 4
  ${Else}
    IfSilent +2
      MessageBox MB_OK|MB_ICONSTOP "Установка не удалась, и прежние файлы программы не удалось вернуть на место: они сохранены в папке ${BACKUP}."
    SetErrorLevel 5
  ${EndIf}
FunctionEnd

Section
  Call CheckNotRunning
  StrCpy $Stage 1
  ; What an installation that was cut off left aside goes back first.
  ${If} ${FileExists} "${BACKUP}\*.*"
    StrCpy $MoveFailed 0
    Call PutBack
    ${If} $MoveFailed == 1
      Abort
    ${EndIf}
    RMDir /r "${BACKUP}"
  ${EndIf}
  CreateDirectory "${BACKUP}\fonts"
  StrCpy $MoveFailed 0
  Call MoveAside
  ${If} $MoveFailed == 1
    Abort
  ${EndIf}
  StrCpy $Stage 2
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
  File "${FILES}\LICENSE-libharu.txt"
  SetOutPath "$INSTDIR\fonts"
  File "${FILES}\fonts\*.ttf"
  File "${FILES}\fonts\LICENSE.txt"
  SetOutPath "$INSTDIR"
  ClearErrors
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
    Abort
  ${EndIf}
  ; Everything is in place: the earlier files are no longer needed.
  StrCpy $Stage 0
  RMDir /r "${BACKUP}"

  ; Started in the program's folder, the shell takes the user's own folder instead.
  SetShellVarContext all
  ${If} $DataFolder == $DefaultDataFolder
    CreateShortcut "${ENTRY}" "$INSTDIR\tavmain.exe" "" "$INSTDIR\tavmain.exe" 0
  ${Else}
    CreateShortcut "${ENTRY}" "$INSTDIR\tavmain.exe" '"$DataFolder"' "$INSTDIR\tavmain.exe" 0
  ${EndIf}

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Тест Сонди (tav)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "tav project"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavmain.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${If} $DataFolder == $DefaultDataFolder
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DataFolder" ""
  ${Else}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DataFolder" "$DataFolder"
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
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
  Delete "$INSTDIR\LICENSE-libharu.txt"
  Delete "$INSTDIR\fonts\DejaVuSans.ttf"
  Delete "$INSTDIR\fonts\DejaVuSans-Bold.ttf"
  Delete "$INSTDIR\fonts\DejaVuSansMono.ttf"
  Delete "$INSTDIR\fonts\DejaVuSansMono-Bold.ttf"
  Delete "$INSTDIR\fonts\LICENSE.txt"
  RMDir "$INSTDIR\fonts"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  SetShellVarContext all
  Delete "${ENTRY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
