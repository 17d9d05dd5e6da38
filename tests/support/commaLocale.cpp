#include "tests/support/commaLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

const char* const CommaLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"};

bool HasCommaSeparator(const char* Name) {
    locale_t Probe = newlocale(LC_NUMERIC_MASK, Name, locale_t(0));
    if (Probe == locale_t(0)) return false;
    const bool Comma = std::strcmp(nl_langinfo_l(RADIXCHAR, Probe), ",") == 0;
    freelocale(Probe);
    return Comma;
}

std::string Installed() {
    for (const char* Name : CommaLocales) {
        if (HasCommaSeparator(Name)) return Name;
    }
    return {};
}

// The folder of the compiled locale, removed when the process ends.
struct TPrivateLocales {
    std::filesystem::path Folder;
    ~TPrivateLocales() {
        std::error_code Ignored;
        if (!Folder.empty()) std::filesystem::remove_all(Folder, Ignored);
    }
};

std::string Compiled() {
    static TPrivateLocales Locales;
    std::string Template = (std::filesystem::temp_directory_path() / "spiralux-locale-XXXXXX");
    if (mkdtemp(Template.data()) == nullptr) return {};
    Locales.Folder = Template;
    const std::string Command =
        "localedef -i de_DE -f UTF-8 '" + Template + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(Command.c_str()) != 0) return {};
    setenv("LOCPATH", Template.c_str(), 1);
    return HasCommaSeparator("de_DE.UTF-8") ? "de_DE.UTF-8" : "";
}

} // namespace

std::string CommaLocale() {
    static const std::string Name = [] {
        std::string Found = Installed();
        return Found.empty() ? Compiled() : Found;
    }();
    return Name;
}
