#!/usr/bin/env bash
# What the shipped file says about itself, read from the file as Windows
# reads it: the manifest (DPI awareness, supported systems, no elevation,
# common controls 6), the version resource, and every icon at every size;
# and that it is still a small program that loads little with itself.
source "$(dirname "$0")/e2e_lib.sh"
setup

# The budget: the program with its calendar, Quick Alarm and monthly repeats
# is about 255 KB and must stay within 256 KB, so that what makes it grow
# (a library linked in, symbols left in, a new part of the C++ library) is
# caught when it comes.
size="$(size_of "$APP/VokAlarm.exe")"
[ "$size" -le $((256 * 1024)) ] || fail "VokAlarm.exe is $size bytes, more than 256 KB"
pass "VokAlarm.exe is $size bytes"

# The libraries a start does not use are loaded when first used, not with
# the program: its import table names neither the file choosers' nor the
# sounds' (each with what it brings is time before the first window).
imports="$(python3 - "$APP/VokAlarm.exe" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
sections, optional = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
table = pe + 24 + optional
def offset(rva):
    for i in range(sections):
        size, address, _, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        if address <= rva < address + max(size, 1):
            return rva - address + raw
    raise SystemExit("RVA %x is in no section" % rva)
at = offset(struct.unpack_from("<I", data, pe + 24 + 104)[0])  # the import directory (PE32)
names = []
while True:
    name = struct.unpack_from("<I", data, at + 12)[0]
    if name == 0:
        break
    start = offset(name)
    names.append(data[start:data.index(b"\0", start)].decode().lower())
    at += 20
print(" ".join(sorted(names)))
PY
)" || fail "the import table cannot be read"
case " $imports " in
  *" comdlg32.dll "* | *" winmm.dll "*) fail "VokAlarm.exe imports at its start: $imports" ;;
  *" kernel32.dll "*) pass "VokAlarm.exe loads neither comdlg32 nor winmm with itself ($imports)" ;;
  *) fail "the import table reads: $imports" ;;
esac

probe resources "$(winepath -w "$APP/VokAlarm.exe")" >"$WORK/resources.txt" \
  || fail "the probe could not open VokAlarm.exe"
python3 - "$WORK/resources.txt" <<'PY' || fail "the file's description is not as shipped"
import sys, xml.etree.ElementTree as ET

text = open(sys.argv[1], encoding="latin-1").read()
faults = []
def expect(ok, what):
    if not ok:
        faults.append(what)

start, end = text.find("manifest "), text.find("</assembly>")
expect(start >= 0 and end > start, "a manifest")
root = ET.fromstring(text[start + len("manifest "):end + len("</assembly>")])
def all_named(local):
    return [e for e in root.iter() if e.tag.split("}")[-1] == local]

levels = [e.get("level") for e in all_named("requestedExecutionLevel")]
expect(levels == ["asInvoker"], "asInvoker, not %s" % levels)
systems = {e.get("Id") for e in all_named("supportedOS")}
expect(systems == {"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                   "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                   "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}, "Vista to 11, not %s" % systems)
aware = [e.text.strip().lower() for e in all_named("dpiAware")]
expect(aware == ["true/pm"], "dpiAware true/pm (per monitor, system-aware before 8.1), not %s" % aware)
awareness = [[v.strip() for v in e.text.split(",")] for e in all_named("dpiAwareness")]
expect(awareness == [["PerMonitorV2", "PerMonitor"]], "dpiAwareness PerMonitorV2 first, not %s" % awareness)
controls = [e.get("version") for e in all_named("assemblyIdentity")
            if e.get("name") == "Microsoft.Windows.Common-Controls"]
expect(controls == ["6.0.0.0"], "common controls 6, not %s" % controls)

lines = text.splitlines()
expect("version fixed 1.22.0.0 product 1.22.0.0" in lines, "file and product version 1.22")
for name, value in (("FileVersion", "1.22"), ("ProductVersion", "1.22"), ("ProductName", "VokAlarm"),
                    ("OriginalFilename", "VokAlarm.exe")):
    expect("version %s %s" % (name, value) in lines, "%s %s" % (name, value))
expect(any(l.startswith("version FileDescription ") and len(l) > 26 for l in lines), "a description")

for icon in ("500", "501", "502"):
    sizes = sorted(int(l.split()[2]) for l in lines if l.startswith("icon %s " % icon))
    bits = {l.split()[3] for l in lines if l.startswith("icon %s " % icon)}
    expect(sizes == [16, 20, 24, 32, 48, 256], "icon %s at 16 to 256 pixels, not %s" % (icon, sizes))
    expect(bits == {"32"}, "icon %s in 32 bits, not %s" % (icon, bits))

for f in faults:
    print("missing:", f)
sys.exit(1 if faults else 0)
PY
pass "manifest, version 1.22 and the icons at every size"
