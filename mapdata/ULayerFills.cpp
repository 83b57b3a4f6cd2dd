// The user's fills of single areas per layer key, kept in the configuration
// section "LayerFills".
#include "ULayerFills.h"

#include "foundation/UConfig.h"

namespace {

const QString& Section()
{
    static const QString section = QString::fromUtf16(TLayerFills::SectionName);
    return section;
}

// Writes the option when the value is not empty, else removes it.
void WriteOrDelete(const QString& AName, const QString& AValue)
{
    if (!Config)
        return;
    if (AValue.isEmpty())
        DeleteConfigOption(Section(), AName);
    else
        Config->WriteString(Section(), AName, AValue);
}

// The option's text; empty without a configuration. A missing option is not added.
QString ReadOption(const QString& AName)
{
    return Config ? Config->ReadString(Section(), AName, QString()) : QString();
}

template <typename TObject>
const QString* KeyOf(const std::map<QString, std::unique_ptr<TObject>>& AMap, const TObject& AObject)
{
    for (const auto& [key, object] : AMap)
        if (object.get() == &AObject)
            return &key;
    return nullptr;
}

// The "Options" element of the global configuration's root whose Name equals
// ASection ignoring case; null when none.
INodePtr FindOptionsSection(const QString& ASection)
{
    if (!Config || !Config->Root())
        return nullptr;
    const INodeCollectionPtr sections = Config->Root()->GetNodeList();
    for (int i = 0; i < sections->GetCount(); ++i) {
        const INodePtr section = sections->GetItem(i);
        if (section && section->GetNodeType() == ntElement && section->GetNodeName() == u"Options" &&
            section->GetAttr(u"Name").compare(ASection, Qt::CaseInsensitive) == 0)
            return section;
    }
    return nullptr;
}

} // namespace

TLayerFills::~TLayerFills()
{
    FListFiles.clear();
    FStores.clear();
    FTexts.clear();
}

TCountryFillStore& TLayerFills::Store(const QString& AKey)
{
    if (const auto found = FStores.find(AKey); found != FStores.end())
        return *found->second;
    auto store = std::make_unique<TCountryFillStore>();
    // Loaded before the change event is set, so that loading fires nothing.
    store->FromText(ReadOption(AKey));
    FTexts[AKey] = store->ToText();
    store->OnChange = [this](TCountryFillStore& ASender) { StoreChanged(ASender); };
    return *FStores.emplace(AKey, std::move(store)).first->second;
}

TCountryListFile& TLayerFills::ListFile(const QString& AKey)
{
    if (const auto found = FListFiles.find(AKey); found != FListFiles.end())
        return *found->second;
    auto file = std::make_unique<TCountryListFile>();
    // The folder after the file name: a stored folder replaces the file's own;
    // a missing one keeps the folder of the file.
    file->SetFileName(ReadOption(AKey + QStringLiteral(".ListFile")));
    const QString folder = ReadOption(AKey + QStringLiteral(".ListFolder"));
    if (!folder.isEmpty())
        file->SetFolder(folder);
    file->OnChange = [this](TCountryListFile& ASender) { ListFileChanged(ASender); };
    return *FListFiles.emplace(AKey, std::move(file)).first->second;
}

void TLayerFills::StoreChanged(TCountryFillStore& ASender)
{
    const QString* found = KeyOf(FStores, ASender);
    if (!found)
        return;
    // A copy: the change event may ask for other keys.
    const QString key = *found;
    const QString text = ASender.ToText();
    QString& kept = FTexts[key];
    const QString old = kept;
    kept = text;
    WriteOrDelete(key, text);
    if (OnChange) {
        const TLayerFillsChangeEvent onChange = OnChange;
        onChange(key, HasNewListEntries(old, text));
    }
}

void TLayerFills::ListFileChanged(TCountryListFile& ASender)
{
    const QString* found = KeyOf(FListFiles, ASender);
    if (!found)
        return;
    const QString key = *found;
    WriteOrDelete(key + QStringLiteral(".ListFile"), ASender.FileName());
    WriteOrDelete(key + QStringLiteral(".ListFolder"), ASender.Folder());
}

INodePtr FindConfigOption(const QString& ASection, const QString& AName)
{
    const INodePtr section = FindOptionsSection(ASection);
    return section ? section->GetNodeList()->FindByAttr(u"Name", AName, false) : nullptr;
}

void DeleteConfigOption(const QString& ASection, const QString& AName)
{
    const INodePtr section = FindOptionsSection(ASection);
    if (!section)
        return;
    if (const INodePtr option = section->GetNodeList()->FindByAttr(u"Name", AName, false))
        section->GetNodeList()->Remove(option);
}
