; The Windows installer of Tobbelwerk, made by build.sh with:
;   makensis -DVERSION=1.0.0 -DSTAGE=<program folder> -DICON=<.ico>
;            -DFILES=<list of the files to remove> -DOUTFILE=<setup.exe> tobbelwerk.nsi
; For everyone on the computer (Program Files, asks for an administrator) or
; only for the user who runs it (her own program folder); silently with
; /S /AllUsers or /S /CurrentUser. A start-menu entry, the .spelthema file
; type with the program's icon, and an uninstaller that removes exactly the
; files it installed (never a teacher's themes or class).

; A 64-bit installer for a 64-bit program: it runs where the program runs.
Target amd64-unicode
SetCompressor /SOLID lzma

!define APPNAME "Tobbelwerk"
!define APPKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tobbelwerk"
!define FILETYPE "Tobbelwerk.Spelthema"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APPNAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "Software\${APPNAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "Software\${APPNAME}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh

Name "${APPNAME}"
OutFile "${OUTFILE}"
BrandingText "${APPNAME} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1043 "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=1043 "FileDescription" "Installatie van ${APPNAME}"
VIAddVersionKey /LANG=1043 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1043 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1043 "LegalCopyright" "Zie NOTICE.txt"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tobbelwerk.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Dutch"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Tobbelwerk"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\tobbelwerk.exe" "" "$INSTDIR\tobbelwerk.exe" 0

    ; The theme files open in the program, with its icon.
    WriteRegStr SHCTX "Software\Classes\.spelthema" "" "${FILETYPE}"
    WriteRegStr SHCTX "Software\Classes\${FILETYPE}" "" "Tobbelwerk-thema"
    WriteRegStr SHCTX "Software\Classes\${FILETYPE}\DefaultIcon" "" "$INSTDIR\tobbelwerk.exe,0"
    WriteRegStr SHCTX "Software\Classes\${FILETYPE}\shell\open\command" "" '"$INSTDIR\tobbelwerk.exe" "%1"'

    WriteRegStr SHCTX "${APPKEY}" "DisplayName" "${APPNAME}"
    WriteRegStr SHCTX "${APPKEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${APPKEY}" "DisplayIcon" "$INSTDIR\tobbelwerk.exe,0"
    WriteRegStr SHCTX "${APPKEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${APPKEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${APPKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${APPKEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${APPKEY}" "NoRepair" 1
    WriteRegStr SHCTX "Software\${APPNAME}" "InstallDir" "$INSTDIR"
    WriteRegStr SHCTX "Software\${APPNAME}" "InstallMode" "$MultiUser.InstallMode"

    ; Explorer shows the new file type's icon at once.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    ; Only what the installer put there: the program folder may be shared
    ; with files of the user's own.
    !include "${FILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    Delete "$SMPROGRAMS\${APPNAME}.lnk"
    ReadRegStr $0 SHCTX "Software\Classes\.spelthema" ""
    StrCmp $0 "${FILETYPE}" 0 +2
        DeleteRegKey SHCTX "Software\Classes\.spelthema"
    DeleteRegKey SHCTX "Software\Classes\${FILETYPE}"
    DeleteRegKey SHCTX "${APPKEY}"
    DeleteRegKey SHCTX "Software\${APPNAME}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
