/*
 * Renames a database file and its side files to a free, time-stamped name. MoveAside builds that
 * name with UtcStamp, numbers it until neither it nor a companion name is in use, then renames the
 * main file and after it the companions. The filesystem calls take error codes, so their failures
 * come back as text in error with an empty path.
 */
#include "engine/prefs/MoveAside.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace engine::prefs_detail {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

[[nodiscard]] bool Exists(const fs::path& path) {
    std::error_code ec;
    // symlink_status: a dangling link is still something to keep out of the way.
    return fs::exists(fs::symlink_status(path, ec));
}

// The companion names count too: a leftover one would be overwritten by the rename or paired with
// the wrong database.
[[nodiscard]] bool NameTaken(const std::string& base) {
    if (Exists(base)) return true;
    for (const char* suffix : kCompanions) {
        if (Exists(base + suffix)) return true;
    }
    return false;
}

[[nodiscard]] bool Rename(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        error = "cannot rename " + from.string() + " to " + to.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

// A time that is not finite is read as 0, giving 19700101T000000Z.
std::string UtcStamp(double wallClockSeconds) {
    // Days to a civil date (H. Hinnant's algorithm): pure arithmetic, the same on every platform.
    const auto total = std::isfinite(wallClockSeconds) ? static_cast<long long>(std::floor(wallClockSeconds)) : 0LL;
    long long days = total / 86400;
    long long secondOfDay = total % 86400;
    // Division truncates towards zero, so times before the epoch borrow a day: -1 becomes day -1,
    // second 86399.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Counts from 1 March of year 0, which puts the leap day last in each shifted year. Day 0
    // gives era 4, yearOfEra 369, dayOfYear 306 and shiftedMonth 10, hence 1 January 1970.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const long long month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close the shifted year, so they belong to the next calendar year.
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    char buffer[64] = {};
    std::snprintf(buffer, sizeof(buffer), "%04lld%02lld%02lldT%02lld%02lld%02lldZ", year, month, day,
                  secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
    return buffer;
}

fs::path MoveAside(const fs::path& file, double wallClockSeconds, std::string& error) {
    const std::string stem = file.string() + ".corrupt-" + UtcStamp(wallClockSeconds);
    std::string base = stem;
    // Tries the plain stem, then .2 up to .1000, and gives up when all are taken.
    for (int n = 2; NameTaken(base); ++n) {
        if (n > 1000) {
            error = "no free name to move " + file.string() + " aside to";
            return {};
        }
        base = stem + "." + std::to_string(n);
    }

    // The main file goes first, so a failure here leaves the whole set untouched.
    if (!Rename(file, base, error)) return {};
    for (const char* suffix : kCompanions) {
        const std::string companion = file.string() + suffix;
        // A stale -wal left beside a fresh database would be replayed into it, so a companion
        // that cannot be moved fails the whole move.
        if (Exists(companion) && !Rename(companion, base + suffix, error)) return {};
    }
    return base;
}

}  // namespace engine::prefs_detail
