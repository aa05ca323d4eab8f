; The Windows installer: makensis -DVERSION=x.y.z -DDIST=<folder of the unpacked program> -DOUTFILE=<setup.exe>
; The lists of files it installs and removes are written beside this script by windows.sh
; (DIST/../install-files.nsh, uninstall-files.nsh), so the uninstaller removes exactly what was installed.
Unicode true
; A 64-bit installer for the 64-bit programs (it also runs where only 64-bit programs can, as under wine64).
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"

Name "vktlink ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\vktlink"
InstallDirRegKey HKLM "Software\vktlink" "InstallDir"
RequestExecutionLevel admin

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\vktlink"
!define MUI_ICON "${DIST}/vktlink.ico"
!define MUI_UNICON "${DIST}/vktlink.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vktlink.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${DIST}/LICENSES/README.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString InUse ${LANG_ENGLISH} "vktlink, vktctl or vktsim is still running from $INSTDIR. Close it, then choose Retry."
LangString InUse ${LANG_GERMAN} "vktlink, vktctl oder vktsim läuft noch aus $INSTDIR. Schließen Sie das Programm und wählen Sie dann Wiederholen."
LangString Leftover ${LANG_ENGLISH} "Some files in $INSTDIR are in use and will be removed when Windows restarts."
LangString Leftover ${LANG_GERMAN} "Einige Dateien in $INSTDIR werden verwendet und beim nächsten Neustart von Windows entfernt."

; Jumps to `busy` when the program file cannot be opened for writing: it is running.
!macro IfRunning EXE busy
  ClearErrors
  FileOpen $0 "$INSTDIR\${EXE}" a
  IfErrors ${busy}
  FileClose $0
!macroend

Section "vktlink"
  SetShellVarContext all
  !include "${DIST}/../install-files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcuts name no working folder (it would be the last output folder, inside the program's): the
  ; program finds the user's folders itself.
  StrCpy $OUTDIR ""
  CreateDirectory "$SMPROGRAMS\vktlink"
  CreateShortCut "$SMPROGRAMS\vktlink\vktlink.lnk" "$INSTDIR\vktlink.exe"
  CreateShortCut "$SMPROGRAMS\vktlink\vktlink (demo receiver).lnk" "$INSTDIR\vktlink.exe" "--demo"
  CreateShortCut "$SMPROGRAMS\vktlink\Uninstall vktlink.lnk" "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "Software\vktlink" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "vktlink"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vktlink.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; A running program keeps its files: nothing is removed until it is closed, rather than half of them.
  check:
  !insertmacro IfRunning vktlink.exe busy
  !insertmacro IfRunning vktctl.exe busy
  !insertmacro IfRunning vktsim.exe busy
  Goto remove
  busy:
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(InUse)" /SD IDCANCEL IDRETRY check
  SetErrorLevel 2
  Abort "$(InUse)"
  remove:
  !include "${DIST}/../uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  ; Folders only go when empty: anything the user put there stays.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\vktlink\vktlink.lnk"
  Delete "$SMPROGRAMS\vktlink\vktlink (demo receiver).lnk"
  Delete "$SMPROGRAMS\vktlink\Uninstall vktlink.lnk"
  RMDir "$SMPROGRAMS\vktlink"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\vktlink"
  ; A file another program holds open (a DLL, say) goes at the next restart, and the user is told.
  IfRebootFlag 0 done
  MessageBox MB_OK|MB_ICONINFORMATION "$(Leftover)" /SD IDOK
  SetErrorLevel 3
  done:
SectionEnd
