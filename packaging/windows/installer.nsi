; The Windows installer of the command line, built by scripts/build-windows when makensis is
; there:
;   makensis -DVERSION=0.8.0 -DSTAGE=<folder with tarseldoc.exe, templates\, README.txt, and
;            tarsel-layout.exe where the build has the graph>
;            -DOUTFILE=<setup.exe> installer.nsi
; It puts the program and its templates into Program Files, adds that folder to the user's PATH
; and registers an uninstaller, which takes all of it back. /S installs or uninstalls silently.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include LogicLib.nsh
!include WinMessages.nsh
!include WordFunc.nsh

!define PRODUCT "Tarsel Documentation"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tarseldoc"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Install"
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "${STAGE}\tarseldoc.exe"
  File "${STAGE}\README.txt"
  !if /FileExists "${STAGE}\LICENSE-cpp-httplib.txt"
  File "${STAGE}\LICENSE-cpp-httplib.txt"
  !endif
  ; The include graph's layout program, where the build has the graph.
  !if /FileExists "${STAGE}\tarsel-layout.exe"
  File "${STAGE}\tarsel-layout.exe"
  File "${STAGE}\LICENSE-graphviz.txt"
  !endif
  SetOutPath "$INSTDIR\templates"
  File /r "${STAGE}\templates\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} (command line)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; The user's PATH gains the folder once. A PATH longer than this installer can hold in one
  ; string is left alone rather than cut short; the user is told to add the folder by hand.
  ReadRegStr $0 HKCU "Environment" "Path"
  StrLen $1 $0
  StrLen $2 "$INSTDIR"
  IntOp $1 $1 + $2
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    DetailPrint "PATH is too long to change here: add $INSTDIR to it by hand."
  ${Else}
    ; Not there yet when taking it out leaves the list as it is.
    ${WordReplace} ";$0;" ";$INSTDIR;" ";" "+" $3
    ${If} $3 == ";$0;"
      ${If} $0 == ""
        StrCpy $0 "$INSTDIR"
      ${Else}
        StrCpy $0 "$0;$INSTDIR"
      ${EndIf}
      WriteRegExpandStr HKCU "Environment" "Path" "$0"
      SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=2000
    ${EndIf}
  ${EndIf}
SectionEnd

Section "Uninstall"
  SetRegView 64
  ; The folder leaves the user's PATH wherever it stands there, and only it.
  ReadRegStr $0 HKCU "Environment" "Path"
  StrLen $1 $0
  ${If} $1 < ${NSIS_MAX_STRLEN}
    ${WordReplace} ";$0;" ";$INSTDIR;" ";" "+" $2
    ; Without the semicolons added around it for the search.
    StrCpy $2 $2 "" 1
    StrCpy $2 $2 -1
    ${If} $2 != $0
      ${If} $2 == ""
        DeleteRegValue HKCU "Environment" "Path"
      ${Else}
        WriteRegExpandStr HKCU "Environment" "Path" "$2"
      ${EndIf}
      SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=2000
    ${EndIf}
  ${EndIf}

  Delete "$INSTDIR\tarseldoc.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE-cpp-httplib.txt"
  Delete "$INSTDIR\tarsel-layout.exe"
  Delete "$INSTDIR\LICENSE-graphviz.txt"
  RMDir /r "$INSTDIR\templates"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"  ; only when empty: files of the user's own stay
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
