/*
 * Finds catalogue entries by integer id in two in-memory tables, parsing an XML document when the
 * id is not there yet. A lookup searches its table, on a miss merges the whole document into it,
 * then searches once more, so one miss usually fills the table for all later calls. A fault in the
 * document as a whole adds nothing, while a bad entry is logged and skipped alone. Either way the
 * caller sees only a pointer or null.
 */
#include "data/LevelDataManager.h"

#include <pugixml.hpp>

#include <string>

#include "data/RecordText.h"
#include "data/ResourcesManager.h"
#include "engine/core/Log.h"

namespace quorvin {

// Thousands of levels take a few hundred KiB.
constexpr std::size_t kMaxCatalogueBytes = 8u << 20;

namespace {

// Both title documents use the same root and element names, so one set of names parses either of
// them.
constexpr std::string_view kIdDocument = "LevelIDData";
constexpr std::string_view kIdRoot = "LevelIDDatas";
constexpr std::string_view kIdElement = "LevelIDData";
constexpr std::string_view kTitleDocument = "LevelData";
constexpr std::string_view kTitleDocumentCn = "LevelData_CN";
constexpr std::string_view kTitleRoot = "LevelDatas";
constexpr std::string_view kTitleElement = "LevelData";

void ReportContent(const engine::TextDocument& document, const std::string& problem) {
    engine::Log::Error(document.file + ": " + problem);
}

[[nodiscard]] std::string DescribeNode(const pugi::xml_node& node) {
    switch (node.type()) {
        case pugi::node_pcdata: return "text";
        case pugi::node_cdata: return "CDATA";
        case pugi::node_comment: return "a comment";
        case pugi::node_pi: return "a processing instruction";
        case pugi::node_declaration: return "a declaration";
        case pugi::node_doctype: return "a doctype";
        default: return "a node that is not an element";
    }
}

}  // namespace

LevelData* LevelDataManager::GetData(int stage, int id) {
    switch (stage) {
        case 1: return GetLevelData(id);
        case 2: return GetIDData(id);
        case 3: return GetLevelData_ZH(id);
        default: return nullptr;
    }
}

LevelData* LevelDataManager::GetLevelData(int id) {
    return Lookup(id, kTitleDocument, kTitleRoot, kTitleElement, m_LevelDataDic);
}

// GameData takes this table's size as the level count and wraps play positions into 1 to that
// size, so the IDs must run from 1 without gaps. With IDs 1, 2 and 4 the size is 3: position 3
// finds nothing and 4 is not reached.
LevelData* LevelDataManager::GetIDData(int id) { return Lookup(id, kIdDocument, kIdRoot, kIdElement, m_LevelIDDic); }

// If GetLevelData(1) has already loaded title 1, this returns that same entry for 1 and
// "LevelData_CN" is not read.
LevelData* LevelDataManager::GetLevelData_ZH(int id) {
    return Lookup(id, kTitleDocumentCn, kTitleRoot, kTitleElement, m_LevelDataDic);
}

LevelData* LevelDataManager::Lookup(int id, std::string_view documentName, std::string_view rootNodeName,
                                    std::string_view elementName, Table& dic) {
    // Inserting into a std::map does not move its entries, so a returned pointer survives later
    // loads.
    if (auto it = dic.find(id); it != dic.end()) return &it->second;
    // A miss is not remembered: the document is read again on the next miss.
    LoadLevelData(documentName, rootNodeName, elementName, dic);
    auto it = dic.find(id);
    return it != dic.end() ? &it->second : nullptr;
}

void LevelDataManager::LoadLevelData(std::string_view documentName, std::string_view rootNodeName,
                                     std::string_view elementName, Table& dic) {
    // The locator has already logged a document that is missing.
    const ResourcesManager::DocumentPtr document = ResourcesManager::Instance().GetDataAsset(documentName);
    if (!document) return;

    // The parser keeps its own stack, so nesting cannot overflow ours; the size is what is bounded.
    if (document->text.size() > kMaxCatalogueBytes) {
        // A text of exactly 8388608 bytes still passes.
        ReportContent(*document, std::to_string(document->text.size()) + " bytes, more than the " +
                                     std::to_string(kMaxCatalogueBytes) + " a catalogue document may hold; nothing read");
        return;
    }
    pugi::xml_document xml;
    // Comments and processing instructions are kept as nodes so that stray content is reported, not hidden.
    const pugi::xml_parse_result parsed =
        xml.load_buffer(document->text.data(), document->text.size(),
                        pugi::parse_default | pugi::parse_comments | pugi::parse_pi, pugi::encoding_utf8);
    // After an error pugixml can leave a partly built tree; returning here keeps its entries out
    // of the table.
    if (!parsed) {
        ReportContent(*document, std::string("not well-formed XML at byte ") + std::to_string(parsed.offset) + ": " +
                                     parsed.description());
        return;
    }
    const std::string rootName(rootNodeName);
    const pugi::xml_node root = xml.document_element();
    if (std::string_view(root.name()) != rootNodeName) {
        ReportContent(*document, "the document element is <" + std::string(root.name()) + ">, expected <" + rootName +
                                     ">; nothing read");
        return;
    }

    int position = 0;
    // Positions start at 1 and count every kept node: in entry, comment, entry, the second entry
    // is child 3.
    for (const pugi::xml_node child : root.children()) {
        ++position;
        const std::string where = "<" + rootName + "> child " + std::to_string(position);
        if (child.type() != pugi::node_element) {
            ReportContent(*document, where + " is " + DescribeNode(child) + ", not an entry element; skipped");
            continue;
        }
        if (std::string_view(child.name()) != elementName) continue;

        // A missing attribute is a null handle, tested before its value is read so that it is
        // reported differently from an empty ID.
        const pugi::xml_attribute idAttribute = child.attribute("ID");
        std::int32_t id = 0;
        if (!idAttribute) {
            ReportContent(*document, where + " <" + child.name() + "> has no \"ID\"; skipped");
            continue;
        }
        if (!record::ParseInt(idAttribute.value(), id)) {
            ReportContent(*document, where + " <" + child.name() + "> has \"ID\" \"" + idAttribute.value() +
                                         "\", not a decimal integer; skipped");
            continue;
        }
        if (dic.count(id) != 0) continue;  // the entry read first wins, within and across documents
        LevelData entry;
        entry.SetID(id);
        // Without "Info" the value is an empty string, and the entry is still added.
        entry.SetLevelStr(child.attribute("Info").value());
        dic.emplace(id, std::move(entry));
    }
}

}  // namespace quorvin
