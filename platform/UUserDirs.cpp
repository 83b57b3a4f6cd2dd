/*
 * Finds a user folder by going through the desktop's list line by line. UserDir gathers the
 * environment and the file's text, hands both to UserDirFromList and falls back to a folder under
 * the home when that finds nothing. UserDirFromList touches neither environment nor disk, so its
 * result depends on its arguments alone.
 */
#include "UUserDirs.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Without the blanks, tabs and CRs at both ends.
std::string_view Trim(std::string_view AText)
{
    constexpr std::string_view blanks = " \t\r";
    const std::size_t first = AText.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return AText.substr(first, AText.find_last_not_of(blanks) - first + 1);
}

// The value of one line, its quotes and escapes removed.
std::string Unquoted(std::string_view AValue)
{
    if (AValue.size() < 2 || AValue.front() != '"' || AValue.back() != '"')
        return std::string(AValue);
    std::string value;
    const std::string_view inner = AValue.substr(1, AValue.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        // The backslash drops out and the next character stands for itself; a lone backslash at
        // the end of the value stays.
        if (inner[i] == '\\' && i + 1 < inner.size())
            ++i;
        value += inner[i];
    }
    return value;
}

std::string Environment(const char* AName)
{
    const char* value = std::getenv(AName);
    return value ? value : "";
}

} // namespace

std::string UserDirFromList(std::string_view AText, std::string_view AName, const std::string& AHome)
{
    const std::string key = "XDG_" + std::string(AName) + "_DIR";
    std::string folder;
    std::size_t start = 0;
    while (start < AText.size()) {
        std::size_t end = AText.find('\n', start);
        if (end == std::string_view::npos)
            end = AText.size();
        const std::string_view line = Trim(AText.substr(start, end - start));
        start = end + 1;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || Trim(line.substr(0, equals)) != key)
            continue;
        std::string value = Unquoted(Trim(line.substr(equals + 1)));
        // $HOME counts only as a whole path part: with home /home/u, $HOME/Docs becomes
        // /home/u/Docs, while $HOMEX/Docs stays as it is and fails the test for a leading slash.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            // Without a home the line is passed over, and a folder found earlier stands.
            if (AHome.empty())
                continue;
            value = AHome + value.substr(5);
        }
        if (!value.empty() && value.front() == '/')
            folder = value;
    }
    return folder;
}

std::string UserDir(std::string_view AName, std::string_view AFallback)
{
    const std::string home = Environment("HOME");
    // A relative XDG_CONFIG_HOME does not count, as the desktop's folder
    // rules say.
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/')
        config = home.empty() ? std::string() : home + "/.config";
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs", std::ios::binary);
        // A missing or unreadable list is no error: the fallback applies.
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            const std::string folder = UserDirFromList(text.str(), AName, home);
            if (!folder.empty())
                return folder;
        }
    }
    return home.empty() ? std::string() : home + "/" + std::string(AFallback);
}
