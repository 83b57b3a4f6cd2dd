#pragma once
// The user's fills of single areas, kept per map-data level: one fill store
// and one fill-list file reference per layer key, stored in the configuration
// section "LayerFills":
//   <key>             the fill text of the key's store ("FR=0000FF;DE=2255CC")
//   <key>.ListFile    the full name of the level's fill-list file, as chosen
//   <key>.ListFolder  the folder in which the level's fill-list files are chosen
// An option whose value would be empty is removed instead. The section exists
// only in the user's configuration, made by the first write.
//
// Stores and list files are made and read from the configuration the first
// time a key is asked for, and live as long as the TLayerFills: a level that
// is closed and opened again with the same key finds its fills again. Every
// later change is written into the configuration (the global Config) at
// once; it reaches the file when the configuration is saved.
//
// Main thread only.
#include "UCountries.h"
#include "foundation/CorDOM.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

// The fills of AKey were written to the configuration; AAdded when the change
// added a fill or gave a fill another colour (removing fills alone does not).
using TLayerFillsChangeEvent = std::function<void(const QString& AKey, bool AAdded)>;

class TLayerFills
{
public:
    TLayerFills() = default;
    ~TLayerFills();
    TLayerFills(const TLayerFills&) = delete;
    TLayerFills& operator=(const TLayerFills&) = delete;

    // The configuration section of the fills.
    static constexpr const char16_t* SectionName = u"LayerFills";

    // The fill store of a layer key (keys compared exactly), made and read
    // from the configuration on first use. Reading fires no change. Owned here.
    TCountryFillStore& Store(const QString& AKey);
    // The fill-list file reference of a layer key, made and read on first
    // use: the file name from "<key>.ListFile", then the folder from
    // "<key>.ListFolder", so that a stored folder wins over the file's (an
    // empty one keeps the file's folder). Owned here.
    TCountryListFile& ListFile(const QString& AKey);

    // Called after the fills of a key were written to the configuration.
    TLayerFillsChangeEvent OnChange;

private:
    // The change events of the stores and list files handed out; an object
    // that was not handed out here is ignored.
    void StoreChanged(TCountryFillStore& ASender);
    void ListFileChanged(TCountryListFile& ASender);

    // Fields in the order they are freed from the end: list files, stores, texts.
    std::map<QString, QString> FTexts; // the fill text of each store as last read or written
    std::map<QString, std::unique_ptr<TCountryFillStore>> FStores;
    std::map<QString, std::unique_ptr<TCountryListFile>> FListFiles;
};

// The "Option" element named AName (ignoring case) in the "Options" element
// of the global configuration's root named ASection (ignoring case); null
// when either is missing or there is no configuration.
INodePtr FindConfigOption(const QString& ASection, const QString& AName);
// Removes that option from its section; a missing section or option is no error.
void DeleteConfigOption(const QString& ASection, const QString& AName);
