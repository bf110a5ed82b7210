#include "app/tools/ContentValidator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <system_error>

#include <pugixml.hpp>

#include "app/demo/DemoComponents.h"
#include "app/tools/AssetOpenCheck.h"
#include "app/tools/LevelCheck.h"
#include "data/LevelDataManager.h"
#include "data/RecordText.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/TextureResource.h"
#include "engine/ui/Font.h"
#include "flow/GameComponents.h"
#include "flow/GameManager.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Runs `check` with the log captured; what it logs as a warning or an error becomes a fault of
// `file`, unless a fault already says it.
void Captured(const std::string& file, ValidationReport& report, const std::function<void()>& check) {
    const std::size_t before = report.faults.size();
    std::vector<engine::LogRecord> records;
    std::string thrown;
    {
        engine::ScopedLogCapture capture;
        // No content may stop the check: what throws is one more fault of the file.
        try {
            check();
        } catch (const std::exception& e) {
            thrown = e.what();
        }
        records = capture.Records();
    }
    const FaultList faults(file, report.faults);
    if (!thrown.empty()) faults.AddMessage("cannot be checked: " + thrown);
    for (const engine::LogRecord& r : records) {
        if (r.level != engine::LogLevel::Warning && r.level != engine::LogLevel::Error) continue;
        // The same fault in the loader's words names the same field ("sp_trans_wrongList[0] is empty").
        const bool said = std::any_of(report.faults.begin() + static_cast<std::ptrdiff_t>(before), report.faults.end(),
                                      [&](const ContentFault& f) {
                                          const std::size_t dot = f.field.rfind('.');
                                          const std::string field = dot == std::string::npos ? "" : f.field.substr(dot + 1);
                                          return r.message.find(f.problem) != std::string::npos ||
                                                 (!field.empty() && r.message.find(field) != std::string::npos);
                                      });
        if (!said) faults.AddMessage(r.message);
    }
}

// One asset under two names: the loaders take the name without extension, while faults show the
// file name. Ordering goes by file name.
struct AssetFile {
    std::string resource;  // "Skeletons/Hopper"
    std::string file;      // "Skeletons/Hopper.json"
    [[nodiscard]] bool operator<(const AssetFile& o) const { return file < o.file; }
};

// The files directly in `folder` that end in one of `extensions`.
std::vector<AssetFile> FilesIn(const std::string& folder, const std::vector<std::string>& extensions) {
    std::vector<AssetFile> paths;
    std::error_code ec;
    for (fs::directory_iterator it(engine::Resources::Root() / folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        // A symlink loop is listed too: loading it then says what it is, in one fault line.
        std::error_code kind;
        if (!entry.is_regular_file(kind) && kind != std::errc::too_many_symbolic_link_levels) continue;
        const std::string extension = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
        paths.push_back(AssetFile{folder + "/" + entry.path().stem().string(), folder + "/" + entry.path().filename().string()});
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// IDs that appear more than once: the catalogue keeps the first silently, so an author's second
// entry would be lost without a word. IDs are compared as the catalogue keys them, by value ("3", "03").
void CheckDuplicateIds(const std::string& file, const char* element, ValidationReport& report) {
    // The file is parsed a second time here because a table that keeps one entry for each ID can
    // no longer show the repeats.
    pugi::xml_document xml;
    if (!xml.load_file((engine::Resources::Root() / file).c_str())) return;  // the catalogue reader reports it
    std::set<std::int32_t> seen;
    const FaultList faults(file, report.faults);
    for (const pugi::xml_node entry : xml.document_element().children(element)) {
        const std::string id = entry.attribute("ID").value();
        std::int32_t value = 0;
        if (!quorvin::record::ParseInt(id, value)) continue;  // the catalogue reader reports it
        // Every repeat after the first adds a fault, so three entries with the same ID give two.
        if (!seen.insert(value).second) {
            faults.Add(std::string("<") + element + " ID=\"" + id + "\">", "the ID appears again; only the first counts");
        }
    }
}

[[nodiscard]] std::string LevelTemplateFile(int level) {
    return "Prefab/Level/" + quorvin::GameManager::LevelTemplateName(level) + ".json";
}

[[nodiscard]] bool LevelTemplateExists(int level) {
    std::string error;
    return engine::Resources::FindFile("Prefab/Level/" + quorvin::GameManager::LevelTemplateName(level), {".json"}, error)
        .has_value();
}

// The catalogue: positions 1..N without a gap, each naming a level number with a title in both
// languages. Returns the level numbers in position order.
std::vector<int> CheckCatalogue(ValidationReport& report) {
    quorvin::LevelDataManager catalogue;
    quorvin::LevelDataManager::Table english;
    quorvin::LevelDataManager::Table chinese;
    const std::string idFile = "Config/LevelIDData.xml";
    Captured(idFile, report, [&] { catalogue.LoadLevelData("LevelIDData", "LevelIDDatas", "LevelIDData", catalogue.m_LevelIDDic); });
    Captured("Config/LevelData.xml", report, [&] { catalogue.LoadLevelData("LevelData", "LevelDatas", "LevelData", english); });
    Captured("Config/LevelData_CN.xml", report, [&] { catalogue.LoadLevelData("LevelData_CN", "LevelDatas", "LevelData", chinese); });
    CheckDuplicateIds(idFile, "LevelIDData", report);
    CheckDuplicateIds("Config/LevelData.xml", "LevelData", report);
    CheckDuplicateIds("Config/LevelData_CN.xml", "LevelData", report);

    const FaultList idFaults(idFile, report.faults);
    const auto& positions = catalogue.m_LevelIDDic;
    report.levels = static_cast<int>(positions.size());
    if (positions.empty()) idFaults.Add("", "no level positions: the game has nothing to play");
    int expected = 1;
    std::vector<int> levels;
    for (const auto& [position, entry] : positions) {
        const std::string field = "<LevelIDData ID=\"" + std::to_string(position) + "\">";
        if (position != expected) {
            idFaults.Add(field, position < expected ? "positions start at 1"
                                                    : "position " + std::to_string(expected) +
                                                          " is missing: positions run 1.." + std::to_string(positions.size()) +
                                                          " without a gap");
            expected = position;
        }
        ++expected;
        int level = 0;
        // The game's own reading: a number it would refuse is a fault here too.
        if (!quorvin::GameManager::ParseLevelNumber(entry.LevelStr(), level) || level < 1) {
            idFaults.Add(field + ".Info", "'" + entry.LevelStr() + "' is not a level number");
            continue;
        }
        if (!LevelTemplateExists(level)) {
            // The entry is what is wrong: titles and a template for a level nobody made are not.
            idFaults.Add(field + ".Info", "names level " + std::to_string(level) + ", and there is no " +
                                              LevelTemplateFile(level));
            continue;
        }
        levels.push_back(level);
        for (const auto* titles : {&english, &chinese}) {
            const std::string titleFile = titles == &english ? "Config/LevelData.xml" : "Config/LevelData_CN.xml";
            const auto it = titles->find(level);
            if (it == titles->end() || it->second.LevelStr().empty()) {
                FaultList(titleFile, report.faults)
                    .Add("<LevelData ID=\"" + std::to_string(level) + "\">.Info", "level " + std::to_string(level) +
                                                                                     " (position " + std::to_string(position) +
                                                                                     ") has no title");
            }
        }
    }
    return levels;
}

// `open`, when given, then uses what loaded as the game will (decodes it, draws with it).
template <typename T>
void CheckKind(const std::string& folder, const std::vector<std::string>& extensions, ValidationReport& report,
               const std::function<void(const std::shared_ptr<const T>&, const FaultList&)>& open = nullptr) {
    for (const AssetFile& asset : FilesIn(folder, extensions)) {
        ++report.assets;
        std::string error;
        Captured(asset.file, report, [&] {
            const FaultList faults(asset.file, report.faults);
            const std::shared_ptr<const T> loaded = engine::AssetLoader<T>::Load(asset.resource, error);
            if (!loaded) {
                faults.AddMessage(error.empty() ? "does not load" : error);
            } else if (open) {
                open(loaded, faults);
            }
        });
    }
}

// The level numbers of the templates on disk ("Prefab/Level/Level_<n>.json"); other names are faults.
std::set<int> TemplatesOnDisk(ValidationReport& report) {
    std::set<int> numbers;
    for (const AssetFile& asset : FilesIn("Prefab/Level", {".json"})) {
        // Keeps what follows the last slash: "Prefab/Level/Level_3" becomes "Level_3".
        const std::string name = asset.resource.substr(asset.resource.rfind('/') + 1);
        std::int32_t number = 0;
        // "Level_" is six characters long, so substr(6) leaves the number: "Level_3" gives 3. The
        // prefix is tested first, which keeps substr within the name. "Level_0" is refused, as
        // level numbers start at 1.
        if (name.rfind("Level_", 0) != 0 || !quorvin::record::ParseInt(name.substr(6), number) || number < 1) {
            FaultList(asset.file, report.faults).Add("", "a level template is named Level_<number>");
            continue;
        }
        numbers.insert(number);
    }
    return numbers;
}

// Level templates and option items that no catalogue entry reaches: an author's work the game never shows.
// The templates are still checked in full, so a level can be made right before it is listed.
void CheckUnreached(const std::set<int>& onDisk, const std::set<int>& listed, const std::set<std::string>& itemsUsed,
                    ValidationReport& report) {
    // Needs the item set as the level checks left it. Templates on disk are checked even when
    // unlisted, so an item offered only by an unlisted level counts as used here, and just the
    // level itself is reported.
    for (const int number : onDisk) {
        if (listed.count(number) == 0) {
            FaultList("Prefab/Level/" + quorvin::GameManager::LevelTemplateName(number) + ".json", report.faults)
                .Add("", "no catalogue position plays this template");
        }
    }
    for (const AssetFile& asset : FilesIn("Prefab/Select", {".json"})) {
        if (itemsUsed.count(asset.resource.substr(asset.resource.rfind('/') + 1)) == 0) {
            FaultList(asset.file, report.faults).Add("", "no level's option pair offers this item");
        }
    }
}

// Points the engine's resources at `assetRoot` while the checks run, with every component type the
// content may name registered.
class CheckedRoot {
public:
    // The old root is saved in the initializer list, before SetRoot replaces it, and the
    // destructor puts it back on every way out of the caller. Copying is deleted because a second
    // owner would restore the root twice.
    explicit CheckedRoot(const fs::path& assetRoot) : previous_(engine::Resources::Root()) {
        engine::Resources::SetRoot(assetRoot);
        quorvin::RegisterGameComponents();
        RegisterDemoComponents();  // the demo scene ships beside the game's
    }
    ~CheckedRoot() { engine::Resources::SetRoot(previous_); }
    CheckedRoot(const CheckedRoot&) = delete;
    CheckedRoot& operator=(const CheckedRoot&) = delete;

private:
    fs::path previous_;
};

// Wraps the whole level check, trial releases included, so what the engine logs while building or
// judging the level becomes a fault of that level's file.
void CheckLevel(int level, engine::World& world, ValidationReport& report, std::set<std::string>& itemsUsed) {
    const std::string file = "Prefab/Level/" + quorvin::GameManager::LevelTemplateName(level) + ".json";
    Captured(file, report, [&] { CheckLevelTemplate(level, world, report, itemsUsed); });
}

}  // namespace

// Joins the parts with ": " and leaves out an empty field, as in "Skeletons/Hopper.json: does not
// load".
std::string ContentFault::Line() const {
    std::string line = file;
    if (!field.empty()) line += ": " + field;
    return line + ": " + problem;
}

std::string ValidationReport::Summary() const {
    return "validate: " + std::to_string(levels) + " level position(s), " + std::to_string(templates) +
           " level template(s), " + std::to_string(optionItems) + " option item(s), " + std::to_string(assets) +
           " other asset(s): " + (faults.empty() ? std::string("no faults") : std::to_string(faults.size()) + " fault(s)");
}

ValidationReport ValidateContent(const fs::path& assetRoot) {
    const CheckedRoot root(assetRoot);
    ValidationReport report;

    const std::vector<int> levels = CheckCatalogue(report);
    const std::set<int> listed(levels.begin(), levels.end());
    const std::set<int> onDisk = TemplatesOnDisk(report);
    std::set<int> toCheck = listed;
    toCheck.insert(onDisk.begin(), onDisk.end());
    std::set<std::string> itemsUsed;
    {
        engine::World world;
        for (const int level : toCheck) CheckLevel(level, world, report, itemsUsed);
    }
    CheckUnreached(onDisk, listed, itemsUsed, report);
    CheckKind<engine::SkeletonData>("Skeletons", {".json"}, report);
    CheckKind<engine::AnimatorController>("Animators", {".json"}, report);
    CheckKind<engine::AudioClip>("Audio", {".wav", ".ogg"}, report,
                                 [](const auto& clip, const FaultList& faults) { CheckSoundDecodes(*clip, faults); });
    CheckKind<engine::Font>("Fonts", {".ttf", ".otf"}, report, CheckFontDraws);
    CheckKind<engine::Texture>("Tex", {".png"}, report);
    CheckKind<engine::Template>("Scenes", {".json"}, report);
    CheckKind<engine::Template>("Prefab/UI", {".json"}, report);
    return report;
}

ValidationReport ValidateLevel(const fs::path& assetRoot, int levelNumber) {
    const CheckedRoot root(assetRoot);
    ValidationReport report;
    engine::World world;
    std::set<std::string> itemsUsed;
    // The level needs no catalogue entry to be checked this way. The report's level position and
    // asset counts stay at 0, since neither is looked at.
    CheckLevel(levelNumber, world, report, itemsUsed);
    return report;
}

}  // namespace app
