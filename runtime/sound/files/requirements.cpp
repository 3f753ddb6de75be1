/*
 * Turns a requirement text into capability bits. The text is copied in upper case and cut at its
 * commas, and each item, stripped of its outer spaces, is looked up in the keyword table. The
 * first item that is unknown or repeated ends the reading with false.
 */
#include "runtime/sound/files/requirements.h"

#include <string>

namespace runtime {

namespace {

struct Keyword {
    std::string_view name;
    std::uint8_t capability;
};

constexpr Keyword Keywords[] = {
    {"SYNC",   SyncCapability       },
    {"VOL",    VolumeCapability     },
    {"PAUSE",  PauseCapability      },
    {"LEN",    LengthCapability     },
    {"SETPOS", SetPositionCapability},
};

std::string_view StripSpaces(std::string_view item) {
    const auto first = item.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return item.substr(first, item.find_last_not_of(' ') - first + 1);
}

// The capability of a keyword, 0 for an item that is none.
std::uint8_t CapabilityOf(std::string_view item) {
    for (const Keyword& keyword : Keywords) {
        if (keyword.name == item) {
            return keyword.capability;
        }
    }
    return 0;
}

} // namespace

bool ParseRequirements(std::string_view text, std::uint8_t& capabilities) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    // Cleared first and filled item by item, so after a false return it may hold the bits of the
    // items before the bad one. "vol, sync" gives 2, then 2 | 1 = 3.
    capabilities = 0;
    std::string_view rest = upper;
    while (true) {
        const auto comma = rest.find(',');
        // Without a comma the count is npos, which takes the whole remainder. "VOL," leaves an
        // empty last item, which is refused.
        const std::uint8_t capability = CapabilityOf(StripSpaces(rest.substr(0, comma)));
        if (capability == 0 || (capabilities & capability) != 0) {
            return false;
        }
        capabilities |= capability;
        if (comma == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(comma + 1);
    }
}

} // namespace runtime
