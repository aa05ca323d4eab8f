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

Section "vktlink"
  SetShellVarContext all
  !include "${DIST}/../install-files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"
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
SectionEnd
