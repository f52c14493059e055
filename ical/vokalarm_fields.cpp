/*
 * Turns an event's X-VOKALARM- properties back into typed values. ReadVokValues looks each
 * property's name up in kNames, takes the index as its VokField and has ReadOne parse the text
 * into that field's member. Numbers pass through ReadUnsigned, the two texts through ImportText
 * with a size limit. Whether the parse succeeded lands in present, and a member may be used only
 * while its flag there is true, since a failed parse can leave part of a value behind.
 */
#include "ical/vokalarm_fields.h"

#include "core/alarm_record.h"
#include "ical/alarm_text.h"
#include "platform/remake.h"

namespace ics {

namespace {

constexpr size_t kFileBytes = kAlarmTextSize;  // a Text300 field may be full
constexpr size_t kParametersBytes = kAlarmParametersSize;

// Indexed by VokField, so the order must follow the enum; a swapped pair would parse one field's
// text as another's.
const char* const kNames[VokFieldCount] = {
    "X-VOKALARM-TIME",   "X-VOKALARM-REPEAT-MODE", "X-VOKALARM-REPEAT-COUNT", "X-VOKALARM-REPEAT-UNIT",
    "X-VOKALARM-DAYS",   "X-VOKALARM-ENABLED",     "X-VOKALARM-ACTION",       "X-VOKALARM-FILE",
    "X-VOKALARM-PARAMETERS", "X-VOKALARM-FLAGS",   "X-VOKALARM-CUTOFF-WARN",  "X-VOKALARM-REPEAT-SOUND",
    "X-VOKALARM-ORDINAL", "X-VOKALARM-DAYS-BEFORE",
};

bool ReadUnsigned(const std::string& text, uint64_t limit, uint64_t& value) {
    if (text.empty() || text.size() > 20) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so value never passes limit or wraps. With limit 4294967295
        // and 429496729 read so far, a final 5 passes (4294967290 / 10 = 429496729), while a final
        // 6 fails (4294967289 / 10 = 428 million and more, one short: 429496728).
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return true;
}

bool ReadNumber(const std::string& text, uint32_t& value) {
    uint64_t wide = 0;
    if (!ReadUnsigned(text, 0xFFFFFFFFULL, wide)) return false;
    value = static_cast<uint32_t>(wide);
    return true;
}

bool ReadDays(const std::string& text, uint32_t (&days)[7]) {
    size_t pos = 0;
    for (uint32_t d = 0; d < 7; ++d) {
        const size_t space = text.find(' ', pos);
        // A space must follow each of the first six numbers and none the seventh, so six or eight
        // numbers fail. A doubled space fails too, as ReadNumber refuses the empty piece.
        if ((space == std::string::npos) != (d == 6)) return false;
        if (!ReadNumber(text.substr(pos, space == std::string::npos ? std::string::npos : space - pos), days[d]))
            return false;
        pos = space + 1;
    }
    return true;
}

bool ReadOne(VokField field, const std::string& value, VokValues& v) {
    switch (field) {
    case VokTime: return ReadUnsigned(value, 0x7FFFFFFFFFFFFFFFULL, v.time);
    case VokRepeatMode: return ReadNumber(value, v.repeatMode);
    case VokRepeatCount: return ReadNumber(value, v.repeatCount);
    case VokRepeatUnit: return ReadNumber(value, v.repeatUnit);
    case VokDays: return ReadDays(value, v.days);
    case VokEnabled: return ReadNumber(value, v.enabled);
    case VokAction: return ReadNumber(value, v.action);
    case VokFile: v.file = ImportText(value, kFileBytes); return true;
    case VokParameters: v.parameters = ImportText(value, kParametersBytes); return true;
    case VokFlags: return ReadNumber(value, v.flags);
    case VokCutOffWarn: return ReadNumber(value, v.cutOffWarn);
    case VokRepeatSound: return ReadNumber(value, v.repeatSound);
    case VokOrdinal: return ReadNumber(value, v.ordinal);
    case VokDaysBefore: return ReadNumber(value, v.daysBefore);
    default: return false;
    }
}

}  // namespace

const char* VokPropertyName(VokField field) { return field < VokFieldCount ? kNames[field] : ""; }

void ReadVokValues(const EventDraft& event, VokValues& values) {
    Remake(values);
    for (const auto& property : event.vokalarm) {
        for (uint32_t f = 0; f < VokFieldCount; ++f) {
            if (property.first != kNames[f]) continue;
            const VokField field = static_cast<VokField>(f);
            // If a property occurs twice, the later one decides the flag, even when it fails after
            // a good one.
            values.present[f] = ReadOne(field, property.second, values);
        }
    }
}

}  // namespace ics
