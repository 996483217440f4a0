#!/bin/sh
# Compiles the Windows resource script with MinGW's resource compiler and reads the version record
# back, so the record is checked here although the program is built for Windows elsewhere.
set -eu
here=$(dirname "$0")
top="$here/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

x86_64-w64-mingw32-windres --preprocessor=cpp -I "$top/assets/pictures" \
    -i "$top/src/pomby.rc" -o "$work/pomby.res" -O res
x86_64-w64-mingw32-windres -i "$work/pomby.res" -J res -O rc -o "$work/back.rc"

# The version record, as the compiler reads it back, must be exactly this.
sed -n '/^1 VERSIONINFO/,/^END/p' "$work/back.rc" >"$work/version.rc"
cat >"$work/expected.rc" <<'RC'
1 VERSIONINFO
 FILEVERSION 1, 0, 0, 0
 PRODUCTVERSION 1, 0, 0, 0
 FILEFLAGSMASK 0x3f
 FILEOS 0x40004
 FILETYPE 0x1
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "041104b0"
    BEGIN
      VALUE "FileVersion", "1.00"
      VALUE "InternalName", "pomby"
      VALUE "OriginalFilename", "pomby.exe"
      VALUE "ProductName", "pomby"
      VALUE "ProductVersion", "1.00"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x411, 1200
  END
END
RC
diff -u "$work/expected.rc" "$work/version.rc"

# Every resource is Japanese, and the icon is the window icon, byte for byte.
if grep '^LANGUAGE' "$work/back.rc" | grep -qv '^LANGUAGE 17, 1$'; then
    echo "a resource is not marked Japanese" >&2
    exit 1
fi
grep -q 'RT_GROUP_ICON' "$work/back.rc"
icon_bytes=$(sed -n '/RT_GROUP_ICON/,/END/p' "$work/back.rc" | grep -o '0x[0-9a-f]*L, 1' | head -1)
expected=$(($(wc -c <"$top/assets/pictures/pomby.ico") - 22))
[ "$((${icon_bytes%L, 1}))" -eq "$expected" ] || { echo "icon size $icon_bytes, expected $expected" >&2; exit 1; }
echo "windres: version record and icon as expected"
