#pragma once
// The program's settings: one XML document per user, merged with the default
// configuration built into the program (the resource "DEFAULTCONFIG").
//
// The document's root element "Config" holds sections: children identified by
// their "Name" attribute, written as "Options" elements, each holding "Option"
// elements with "Name", "Type", "Value" and, in the built-in default,
// "Caption". Section and option names match without regard to ASCII case.
// The root also holds the options dialog's "Tree" and "Pages", the external
// "Tools", and whatever the subsystems store.
//
// Every read takes a default, returned when the tree, the section, the option
// or a readable value is missing. Value texts by type:
//   Boolean  "-1" / "0"; reads any number (non-zero is true) or True/False in any case
//   Integer  decimal
//   Color    eight hexadecimal digits RRGGBBTT (see UConfigColors.h); blank reads as "00000000"
//   String   the text; read trimmed, a blank value gives the default
//   Float    written with a decimal point; read with a point first, then the user's separator
//   LatLon   "%.3f,%.3f" with decimal points; read as StrToLatLonDef does
//
// The configuration is used on the main thread only; TConfig takes no lock.
#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "foundation/UColor.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

// The bytes of the built-in default configuration; empty when the resource is
// missing.
QByteArray DefaultConfigText();

class TConfig
{
public:
    // An object with no tree; the name is not used here.
    explicit TConfig(const QString& AName = QString());
    virtual ~TConfig() = default;
    TConfig(const TConfig&) = delete;
    TConfig& operator=(const TConfig&) = delete;

    // The document's root; setting it replaces the whole tree.
    const INodePtr& Root() const { return FConfig; }
    void SetRoot(const INodePtr& ARoot) { FConfig = ARoot; }
    // The file that SaveUserConfig writes.
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& AFileName) { FFileName = AFileName; }
    // True when the tree came from the built-in default because no file was found.
    bool FromEmbeddedDefault() const { return FFromEmbeddedDefault; }
    // What the user is told after a load that found the user's file
    // unreadable (it names the ".bad" copy); empty otherwise.
    const QString& LoadProblem() const { return FLoadProblem; }

    // The AIndex-th child (from 0) of the section "Global", or null.
    virtual INodePtr GetGlobalOption(int AIndex) const;

    // Loads the user's file, else the configuration file beside the program,
    // else the built-in default, else a blank tree; then merges the built-in
    // default into it. AName picks the user's file (see UserConfigFileName); a
    // name that is not plain is refused with a log line and no name is used.
    // Never raises.
    void LoadUserConfig(const QString& AName) noexcept;
    // Writes the tree to FileName (the user's own file when empty), through a
    // temporary file renamed into place. A user file that failed to load is
    // first kept as its name + ".bad" (".2.bad" and on when that is taken).
    // Raises EInOutError when writing fails; the old file then stays.
    void SaveUserConfig();
    // Parses AFileName into Root and remembers the name; parse errors raise.
    void LoadFromFile(const QString& AFileName);

    // Reads. With AForceKey, a missing option of an existing section is
    // appended with its type and the default value (the section is never made
    // by a read).
    QString ReadString(const QString& ASection, const QString& AName, const QString& ADefault,
                       bool AForceKey = false);
    int ReadInt(const QString& ASection, const QString& AName, int ADefault, bool AForceKey = false);
    bool ReadBool(const QString& ASection, const QString& AName, bool ADefault, bool AForceKey = false);
    // A value that is not a hexadecimal colour gives ADefault and one warning
    // in the log (per section, option and value).
    TColor ReadColor(const QString& ASection, const QString& AName, TColor ADefault, bool AForceKey = false);
    // ReadFloat and ReadLatLon never add the option.
    double ReadFloat(const QString& ASection, const QString& AName, double ADefault,
                     bool AForceKey = false) const;
    TLatLon ReadLatLon(const QString& ASection, const QString& AName, const TLatLon& ADefault,
                       bool AForceKey = false) const;

    // The option's value in the built-in default: the colour (ADefault when
    // the option or its value is missing or blank, or not a colour), and the
    // trimmed text (ADefault when missing or blank).
    TColor ReadDefaultColor(const QString& ASection, const QString& AName, TColor ADefault);
    static QString ReadDefaultString(const QString& ASection, const QString& AName, const QString& ADefault);
    // A new tree parsed from the built-in default, or null when it is missing
    // or cannot be parsed.
    static INodePtr LoadDefaultConfig();

    // Writes. Without a tree nothing happens; a missing section is appended as
    // an "Options" element, a missing option as an "Option" element. Name
    // takes the caller's spelling; other attributes (Caption) stay.
    void WriteString(const QString& ASection, const QString& AName, const QString& AValue);
    void WriteInt(const QString& ASection, const QString& AName, int AValue);
    void WriteBool(const QString& ASection, const QString& AName, bool AValue);
    void WriteColor(const QString& ASection, const QString& AName, TColor AValue);
    void WriteFloat(const QString& ASection, const QString& AName, double AValue);
    void WriteLatLon(const QString& ASection, const QString& AName, const TLatLon& AValue);
    // Removes the option (name compared ignoring ASCII case); nothing when it
    // or the tree is missing.
    void DeleteOption(const QString& ASection, const QString& AName);
    // The names of the section's options in their order; empty without it.
    QStringList OptionNames(const QString& ASection) const;

    // ---- the parts, for the main window and the tests ----

    // True for a configuration name that can stand in a file name: not empty,
    // no "/", "\", "..", and no control characters.
    static bool IsPlainConfigName(const QString& AName);
    // UserDataFolder + AppBaseName + ".config", or + "." + AName + ".config"
    // when a (plain) name is given.
    static QString UserConfigFileName(const QString& AName);
    // The configuration file shipped beside the executable: its folder +
    // AppBaseName + ".config". Never the working directory.
    static QString ProgramConfigFileName();
    // The folder looked in for the shipped configuration file instead of the
    // executable's (the tests use it); an empty folder restores the executable's.
    static void SetProgramFolder(const QString& AFolder);
    // Merges the built-in default ADefault into ATree: options, tree nodes and
    // pages that ATree lacks are added, the user's values are never changed,
    // pages take the default's captions and notes; "LayerFiles" is skipped.
    static void MergeDefaultConfig(const INodePtr& ATree, const INodePtr& ADefault);

    // The value texts of the option types.
    static QString BoolToConfigText(bool AValue);
    static bool TryConfigTextToBool(const QString& AText, bool& AValue);
    static QString FloatToConfigText(double AValue);
    static bool TryConfigTextToFloat(const QString& AText, double& AValue);
    static QString LatLonToConfigText(const TLatLon& AValue);
    static TLatLon ConfigTextToLatLon(const QString& AText, const TLatLon& ADefault);

private:
    // The first child of the root whose Name equals ASection, ignoring case.
    INodePtr FindSection(const QString& ASection) const;
    INodePtr FindOption(const QString& ASection, const QString& AName) const;
    // The option a read looks at: the existing one or, with AForceKey and an
    // existing section, a new one holding ADefaultText.
    INodePtr OptionForRead(const QString& ASection, const QString& AName, bool AForceKey,
                           const char16_t* AType, const QString& ADefaultText);
    // Finds or makes the section and the option, then sets Name, Type and Value.
    void WriteOption(const QString& ASection, const QString& AName, const char16_t* AType,
                     const QString& AValue);
    // A colour text read through ConfigTextToColor; ADefault, with one warning
    // for this option and text, when it is not a colour.
    TColor ColorFromText(const QString& AText, const QString& ASection, const QString& AName, TColor ADefault,
                         const char* AWhere);

    INodePtr FConfig;
    QString FFileName;
    bool FFromEmbeddedDefault = false;
    // Keeps the unreadable user file as ".bad" (or the next free ".N.bad")
    // and sets FLoadProblem.
    void KeepUnreadableFile(const QString& AReason);

    // The user's file that failed to load and could not be kept as ".bad"
    // then: kept before it is overwritten.
    QString FUnreadableFile;
    QString FLoadProblem;
    QSet<QString> FColorWarnings;
};

// The program's one configuration object, from LoadConfig to FreeConfig.
extern TConfig* Config;

// Creates the global configuration object and loads the user configuration
// with the configuration name (may be empty).
void LoadConfig(const QString& AName);
// Frees the global object and clears the reference.
void FreeConfig();
