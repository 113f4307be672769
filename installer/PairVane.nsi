; The PairVane installer: per machine into "%ProgramFiles%\PairVane", with Start menu shortcuts,
; the .pvn association and an entry in the list of installed programs. The build passes the
; version (PV_VERSION, and PV_FILE_VERSION in four parts), the folder of the built files
; (PV_BUILD), the icon (PV_ICON) and the output (PV_OUT); pvsync.exe, pvlist.exe (the listing
; helper of the comparison) and vantry.chm go in when they were built.
Unicode true
!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "PairVane"
!define VERSION "${PV_VERSION}"
!define PUBLISHER "The PairVane project"
!define PROGID "PairVane.Settings"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\PairVane"

!if /FileExists "${PV_BUILD}/pvsync.exe"
!define WITH_PVSYNC
!endif
!if /FileExists "${PV_BUILD}/pvlist.exe"
!define WITH_PVLIST
!endif
!if /FileExists "${PV_BUILD}/vantry.chm"
!define WITH_HELP
!endif

Name "${PRODUCT} ${VERSION}"
OutFile "${PV_OUT}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
; An install over an earlier one goes where that one is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${PV_FILE_VERSION}"
VIFileVersion "${PV_FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${PV_ICON}"
!define MUI_UNICON "${PV_ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\PairVane.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Tells Explorer that an association changed, so icons and "open" follow at once.
!macro AssociationsChanged
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Section "PairVane"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${PV_BUILD}/PairVane.exe"
!ifdef WITH_PVSYNC
    File "${PV_BUILD}/pvsync.exe"
!endif
!ifdef WITH_PVLIST
    File "${PV_BUILD}/pvlist.exe"
!endif
!ifdef WITH_HELP
    File "${PV_BUILD}/vantry.chm"
!endif
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\PairVane.exe"
!ifdef WITH_HELP
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Help.lnk" "$INSTDIR\vantry.chm"
!endif

    ; The settings files: a ProgID with the program's icon, and "open" with the file's path.
    WriteRegStr HKLM "Software\Classes\.pvn" "" "${PROGID}"
    WriteRegStr HKLM "Software\Classes\${PROGID}" "" "${PRODUCT} settings"
    WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\PairVane.exe,0"
    WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\PairVane.exe" "%1"'
    !insertmacro AssociationsChanged

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\PairVane.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes what the installer put there and nothing else: the user's .pvn files, and anything
; else left in the folder, stay.
Section "Uninstall"
    SetShellVarContext all
    Delete "$INSTDIR\PairVane.exe"
    Delete "$INSTDIR\pvsync.exe"
    Delete "$INSTDIR\pvlist.exe"
    Delete "$INSTDIR\vantry.chm"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"

    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Help.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"

    ; The extension is ours to remove only while it still names our ProgID.
    ReadRegStr $0 HKLM "Software\Classes\.pvn" ""
    StrCmp $0 "${PROGID}" 0 +2
    DeleteRegKey HKLM "Software\Classes\.pvn"
    DeleteRegKey HKLM "Software\Classes\${PROGID}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    !insertmacro AssociationsChanged
SectionEnd
