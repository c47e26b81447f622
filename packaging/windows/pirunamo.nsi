; The Windows installer of ピルナモ！: for the current user only (no administrator), into
; %LOCALAPPDATA%\Programs\pirunamo, with a Start-menu shortcut and an uninstaller that Settings › Apps
; lists; /S installs or uninstalls silently. scripts/package.sh windows builds it with
;   makensis -INPUTCHARSET UTF8 -DVERSION=V -DFOLDER=DIR -DICON=ICO -DOUTFILE=EXE pirunamo.nsi
; where DIR holds the zip's files and ICO is the program's own icon.
Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\pirunamo"
!define SHORTCUT "$SMPROGRAMS\ピルナモ！.lnk"

Name "ピルナモ！"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\pirunamo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" InstallLocation
BrandingText "ピルナモ！ ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\pirunamo.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the one for a Windows in neither language.
!insertmacro MUI_LANGUAGE English
!insertmacro MUI_LANGUAGE Japanese

; The game's files, one list for installing and removing them.
!macro EachFile DO
  !insertmacro ${DO} pirunamo.exe
  !insertmacro ${DO} ei.wav
  !insertmacro ${DO} kurage.wav
  !insertmacro ${DO} README.txt
  !insertmacro ${DO} LICENSE.txt
!macroend
!macro Put NAME
  File "${FOLDER}\${NAME}"
!macroend
!macro Remove NAME
  Delete "$INSTDIR\${NAME}"
!macroend

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !insertmacro EachFile Put
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\pirunamo.exe" "" "$INSTDIR\pirunamo.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayName "ピルナモ！"
  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\pirunamo.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" Publisher "The pirunamo developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoRepair 1
  ; In KiB, as Settings › Apps reads it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" EstimatedSize $0
SectionEnd

; Only what the installer put there: a folder the player chose keeps anything else it holds.
Section Uninstall
  SetShellVarContext current
  !insertmacro EachFile Remove
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
