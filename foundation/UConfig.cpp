#include "foundation/UConfig.h"

#include "foundation/CorXML.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfigColors.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "foundation/UStrUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cmath>
#include <cstdio>

// Registers the resource file's data; called here, in the code that reads it,
// so that the linker keeps the resource object in every program that reads
// the configuration. Outside any namespace, as Q_INIT_RESOURCE requires.
static void InitDefaultConfigResource()
{
    Q_INIT_RESOURCE(defaultconfig);
}

QByteArray DefaultConfigText()
{
    static const bool registered = (InitDefaultConfigResource(), true);
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/res/DEFAULTCONFIG"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

TConfig* Config = nullptr;

namespace {

const QString SectionElement = QStringLiteral("Options");
const QString OptionElement = QStringLiteral("Option");
const QString NameAttribute = QStringLiteral("Name");
const QString TypeAttribute = QStringLiteral("Type");
const QString ValueAttribute = QStringLiteral("Value");

// The first child of AParent whose Name equals AName, ignoring ASCII case.
INodePtr FindNamed(const INodePtr& AParent, const QString& AName)
{
    return AParent ? AParent->GetNodeList()->FindByAttr(NameAttribute, AName, false) : INodePtr();
}

INodePtr FindOptionIn(const INodePtr& ARoot, const QString& ASection, const QString& AName)
{
    return FindNamed(FindNamed(ARoot, ASection), AName);
}

// Parses the built-in default; null when the resource is missing. Parse
// errors raise.
INodePtr ParseDefaultConfig()
{
    const QByteArray text = DefaultConfigText();
    if (text.isEmpty())
        return INodePtr();
    return TXMLParser::LoadFromBytes(text, QStringLiteral("DEFAULTCONFIG"));
}

// The copy of the built-in default that single default values are read from:
// parsed on first use, never again (also when that parse failed).
const INodePtr& KeptDefaultConfig()
{
    static const INodePtr kept = TConfig::LoadDefaultConfig();
    return kept;
}

// Every Option of the default's section D that the user's section U lacks is
// copied; an option U has only gains the attributes it lacks (its value, the
// user's setting, stays).
void MergeOptions(const INodePtr& D, const INodePtr& U)
{
    const INodeCollectionPtr children = D->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i) {
        const INodePtr option = children->GetItem(i);
        if (option->GetNodeType() != ntElement || option->GetNodeName() != OptionElement)
            continue;
        if (const INodePtr own = FindNamed(U, option->GetAttr(NameAttribute)))
            own->MergeAttrs(option, false);
        else
            U->GetNodeList()->Add(option->Clone(true));
    }
}

// Children of D with a name are looked up in U by name: a found one is merged
// the same way, recursively; a missing one is appended as a deep copy.
// Children without a name are not copied.
void MergeNamedChildren(const INodePtr& D, const INodePtr& U)
{
    const INodeCollectionPtr children = D->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i) {
        const INodePtr child = children->GetItem(i);
        const QString name = child->GetAttr(NameAttribute);
        if (name.isEmpty())
            continue;
        if (const INodePtr own = FindNamed(U, name))
            MergeNamedChildren(child, own);
        else
            U->GetNodeList()->Add(child->Clone(true));
    }
}

// The pages always show the default's captions and notes.
void MergePageTexts(const INodePtr& D, const INodePtr& U)
{
    const INodeCollectionPtr pages = D->GetNodeList();
    for (int i = 0; i < pages->GetCount(); ++i) {
        const INodePtr page = pages->GetItem(i);
        const QString name = page->GetAttr(NameAttribute);
        if (name.isEmpty())
            continue;
        const INodePtr own = FindNamed(U, name);
        if (!own)
            continue;
        for (const char16_t* attr : {u"Caption", u"Note"}) {
            const QString text = page->GetAttr(attr);
            if (!text.isEmpty())
                own->SetAttr(attr, text);
        }
    }
}

// Parses a configuration file. A file that parses to no root element (only
// a declaration, say) or that ends inside an element raises like a file with
// a syntax error: saving such a tree would overwrite the settings it lost.
INodePtr LoadConfigFile(const QString& AFileName)
{
    bool cutShort = false;
    INodePtr tree = TXMLParser::LoadFromFile(AFileName, &cutShort);
    if (!tree || tree->GetNodeType() != ntElement || tree->GetNodeName().isEmpty())
        throw EXMLParseError(Format(u"The file \"%s\" holds no configuration: it has no root element.", {AFileName}));
    if (cutShort)
        throw EXMLParseError(
            Format(u"The file \"%s\" is cut short: it ends inside the element \"%s\" or one of its children.",
                   {AFileName, tree->GetNodeName()}));
    return tree;
}

// The folder that SetProgramFolder chose, else empty for the executable's.
QString& ProgramFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

// ---------------------------------------------------------------------------
// Value texts

QString TConfig::BoolToConfigText(bool AValue)
{
    return AValue ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TConfig::TryConfigTextToBool(const QString& AText, bool& AValue)
{
    const QString text = TrimmedText(AText);
    double number;
    if (TryConfigTextToFloat(text, number)) {
        AValue = number != 0;
        return true;
    }
    if (text.compare(u"True", Qt::CaseInsensitive) == 0) {
        AValue = true;
        return true;
    }
    if (text.compare(u"False", Qt::CaseInsensitive) == 0) {
        AValue = false;
        return true;
    }
    return false;
}

QString TConfig::FloatToConfigText(double AValue)
{
    return FloatToStrShortest(AValue);
}

bool TConfig::TryConfigTextToFloat(const QString& AText, double& AValue)
{
    const QString text = TrimmedText(AText);
    if (text.isEmpty())
        return false;
    // A decimal point first, as the program writes them; then the user's own
    // separator, as files of older versions hold them. Group separators are
    // never taken, so "1,5" is not read as 15.
    double value;
    bool ok = TryStrToFloatInv(text, value);
    if (!ok) {
        QLocale locale;
        locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
        value = locale.toDouble(text, &ok);
    }
    if (!ok || !std::isfinite(value))
        return false;
    AValue = value;
    return true;
}

QString TConfig::LatLonToConfigText(const TLatLon& AValue)
{
    return LatLonToStr(AValue, -1);
}

TLatLon TConfig::ConfigTextToLatLon(const QString& AText, const TLatLon& ADefault)
{
    // StrToLatLon also reads the four pieces ("42,947,-87,897") that older
    // versions wrote with the user's decimal comma.
    return StrToLatLonDef(TrimmedText(AText), ADefault);
}

// ---------------------------------------------------------------------------
// Files

bool TConfig::IsPlainConfigName(const QString& AName)
{
    if (AName.isEmpty() || AName.contains(QLatin1Char('/')) || AName.contains(QLatin1Char('\\')) ||
        AName.contains(QLatin1String("..")))
        return false;
    for (QChar c : AName)
        if (c.unicode() < 32)
            return false;
    return true;
}

QString TConfig::UserConfigFileName(const QString& AName)
{
    QString name = UserDataFolder() + AppBaseName();
    if (IsPlainConfigName(AName))
        name += QLatin1Char('.') + AName;
    return name + QStringLiteral(".config");
}

void TConfig::SetProgramFolder(const QString& AFolder)
{
    ProgramFolderOverride() = AFolder;
}

QString TConfig::ProgramConfigFileName()
{
    QString folder = ProgramFolderOverride();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        return QString();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + AppBaseName() + QStringLiteral(".config");
}

// ---------------------------------------------------------------------------
// TConfig

TConfig::TConfig(const QString&) {}

INodePtr TConfig::GetGlobalOption(int AIndex) const
{
    const INodePtr section = FindSection(QStringLiteral("Global"));
    return section ? section->GetNodeList()->GetItem(AIndex) : INodePtr();
}

INodePtr TConfig::FindSection(const QString& ASection) const
{
    return FindNamed(FConfig, ASection);
}

INodePtr TConfig::FindOption(const QString& ASection, const QString& AName) const
{
    return FindOptionIn(FConfig, ASection, AName);
}

void TConfig::LoadFromFile(const QString& AFileName)
{
    FConfig = LoadConfigFile(AFileName);
    FFileName = AFileName;
}

INodePtr TConfig::LoadDefaultConfig()
{
    try {
        return ParseDefaultConfig();
    } catch (...) {
        return INodePtr();
    }
}

void TConfig::MergeDefaultConfig(const INodePtr& ATree, const INodePtr& ADefault)
{
    if (!ATree || !ADefault)
        return;
    const INodeCollectionPtr defaults = ADefault->GetNodeList();
    for (int i = 0; i < defaults->GetCount(); ++i) {
        const INodePtr D = defaults->GetItem(i);
        if (D->GetNodeType() != ntElement)
            continue;
        const bool isSection = D->GetNodeName() == SectionElement;
        // The user's own list of layer files is never extended.
        if (isSection && D->GetAttr(NameAttribute).compare(u"LayerFiles", Qt::CaseInsensitive) == 0)
            continue;
        const INodePtr U =
            isSection ? FindNamed(ATree, D->GetAttr(NameAttribute)) : ATree->FindChild(D->GetNodeName());
        if (!U) {
            ATree->GetNodeList()->Add(D->Clone(true));
        } else if (isSection) {
            MergeOptions(D, U);
        } else if (D->GetNodeName() == QLatin1String("Tree")) {
            MergeNamedChildren(D, U);
        } else if (D->GetNodeName() == QLatin1String("Pages")) {
            MergeNamedChildren(D, U);
            MergePageTexts(D, U);
        }
        // Anything else the user has (the tools, say) stays as it is.
    }
}

void TConfig::KeepUnreadableFile(const QString& AReason)
{
    // Moved aside rather than copied: without a user's file the start is a
    // new user's, the shipped project included. A copy kept at an earlier
    // start stays as well.
    const QString kept = FreeFileName(FFileName, QStringLiteral(".bad"));
    if (std::rename(QFile::encodeName(FFileName).constData(), QFile::encodeName(kept).constData()) != 0) {
        // Kept at the first save then, which does not overwrite it otherwise.
        const QString cause = qt_error_string(errno);
        FUnreadableFile = FFileName;
        FLoadProblem = Format(u"The configuration file \"%s\" could not be read: %s\n\nIt could not be kept as "
                              u"\"%s\" either (%s), so it is not saved over. Halvex starts with a fresh "
                              u"configuration.",
                              {FFileName, AReason, kept, cause});
        Log(QStringLiteral("WARNING: ") + FLoadProblem);
        return;
    }
    FLoadProblem = Format(u"The configuration file \"%s\" could not be read: %s\n\nIt is kept as \"%s\", and "
                          u"Halvex starts with a fresh configuration.",
                          {FFileName, AReason, kept});
    Log(Format(u"WARNING: the configuration file \"%s\" could not be read; it is kept as \"%s\".",
               {FFileName, kept}));
}

void TConfig::LoadUserConfig(const QString& AName) noexcept
{
    FFromEmbeddedDefault = false;
    FUnreadableFile.clear();
    FLoadProblem.clear();
    FConfig.reset();

    QString name = AName;
    if (!name.isEmpty() && !IsPlainConfigName(name)) {
        Log(Format(
            u"ERROR: the configuration name \"%s\" is not a plain name (it may not hold \"/\", \"\\\" or "
            u"\"..\"); it is not used.",
            {name}));
        name.clear();
    }

    try {
        QDir().mkpath(UserDataFolder());
        FFileName = UserConfigFileName(name);
        if (QFileInfo::exists(FFileName)) {
            try {
                FConfig = LoadConfigFile(FFileName);
                Log(QStringLiteral("Config file \"") + FFileName + QStringLiteral("\" loaded."));
            } catch (const std::exception& E) {
                // The user's file is kept aside, and the session starts as a
                // fresh one would (the shipped project included) rather than
                // from a blank tree.
                Log(QStringLiteral("ERROR loading the config: ") + ExceptionMessage(E));
                KeepUnreadableFile(ExceptionMessage(E));
            }
        }
        if (!FConfig) {
            const QString shipped = ProgramConfigFileName();
            if (!shipped.isEmpty() && QFileInfo::exists(shipped)) {
                // FileName stays the user's file, so the next save writes the user's own.
                FConfig = LoadConfigFile(shipped);
                Log(QStringLiteral("Default config file \"") + shipped + QStringLiteral("\" loaded."));
            } else {
                FConfig = ParseDefaultConfig();
                if (FConfig) {
                    FFromEmbeddedDefault = true;
                    Log(QStringLiteral("Embedded default config loaded."));
                }
            }
        }
    } catch (const Exception& E) {
        Log(QStringLiteral("ERROR loading the config: ") + E.Message());
        FConfig.reset();
    } catch (const std::exception& E) {
        Log(QStringLiteral("ERROR loading the config: ") + QString::fromUtf8(E.what()));
        FConfig.reset();
    }

    try {
        if (!FConfig) {
            FConfig = NewNode(QStringLiteral("Config"), ntElement);
            FConfig->SetAttr(u"App", AppBaseName());
            FConfig->GetNodeList()->AddNew(SectionElement, ntElement);
            Log(QStringLiteral("NO config found; using a blank one."));
        }
        MergeDefaultConfig(FConfig, ParseDefaultConfig());
    } catch (const Exception& E) {
        Log(QStringLiteral("ERROR loading the config: ") + E.Message());
    } catch (const std::exception& E) {
        Log(QStringLiteral("ERROR loading the config: ") + QString::fromUtf8(E.what()));
    }
}

void TConfig::SaveUserConfig()
{
    if (FFileName.isEmpty())
        FFileName = UserConfigFileName(QString());
    if (!FConfig)
        return;
    QDir().mkpath(QFileInfo(FFileName).absolutePath());

    // A user file that could not be read, and could not be kept aside when it
    // was loaded, is kept beside the new one now rather than silently lost.
    if (!FUnreadableFile.isEmpty() && FUnreadableFile == FFileName && QFileInfo::exists(FFileName)) {
        const QString kept = FreeFileName(FFileName, QStringLiteral(".bad"));
        try {
            SaveFileBytes(kept, ReadFileBytes(FFileName));
        } catch (const Exception& E) {
            throw EInOutError(
                Format(u"The configuration file \"%s\" could not be read when it was loaded, and it "
                       u"cannot be kept as \"%s\" (%s); it is not overwritten.",
                       {FFileName, kept, E.Message()}));
        }
        Log(Format(
            u"WARNING: the configuration file \"%s\" could not be read when it was loaded; it is kept as "
            u"\"%s\".",
            {FFileName, kept}));
    }
    FUnreadableFile.clear();

    // Written beside the file and renamed into place: a failed save leaves
    // the old file whole.
    TXMLGenerator::SaveToFile(FConfig, FFileName);
}

// ---------------------------------------------------------------------------
// Reads

INodePtr TConfig::OptionForRead(const QString& ASection, const QString& AName, bool AForceKey,
                                const char16_t* AType, const QString& ADefaultText)
{
    const INodePtr section = FindSection(ASection);
    if (!section)
        return INodePtr();
    INodePtr option = FindNamed(section, AName);
    if (!option && AForceKey) {
        option = section->GetNodeList()->AddNew(OptionElement, ntElement);
        option->SetAttr(NameAttribute, AName);
        option->SetAttr(TypeAttribute, QString::fromUtf16(AType));
        option->SetAttr(ValueAttribute, ADefaultText);
    }
    return option;
}

QString TConfig::ReadString(const QString& ASection, const QString& AName, const QString& ADefault,
                            bool AForceKey)
{
    const INodePtr option = OptionForRead(ASection, AName, AForceKey, u"String", ADefault);
    if (!option)
        return ADefault;
    const QString value = TrimmedText(option->GetAttr(ValueAttribute));
    return value.isEmpty() ? ADefault : value;
}

int TConfig::ReadInt(const QString& ASection, const QString& AName, int ADefault, bool AForceKey)
{
    const INodePtr option = OptionForRead(ASection, AName, AForceKey, u"Integer", QString::number(ADefault));
    int value;
    return option && TryStrToIntInv(TrimmedText(option->GetAttr(ValueAttribute)), value) ? value : ADefault;
}

bool TConfig::ReadBool(const QString& ASection, const QString& AName, bool ADefault, bool AForceKey)
{
    const INodePtr option = OptionForRead(ASection, AName, AForceKey, u"Boolean", BoolToConfigText(ADefault));
    bool value;
    return option && TryConfigTextToBool(option->GetAttr(ValueAttribute), value) ? value : ADefault;
}

TColor TConfig::ColorFromText(const QString& AText, const QString& ASection, const QString& AName,
                              TColor ADefault, const char* AWhere)
{
    QString text = TrimmedText(AText);
    if (text.isEmpty())
        text = QStringLiteral("00000000");
    try {
        return ConfigTextToColor(text);
    } catch (const EConvertError&) {
        // A typing error in a colour must not stop whatever reads it (some
        // read their colours on every paint): the caller's colour is used, and
        // the log says so once.
        const QString key = QLatin1String(AWhere) + QChar(0) + ASection.toLower() + QChar(0) +
                            AName.toLower() + QChar(0) + text;
        if (!FColorWarnings.contains(key)) {
            FColorWarnings.insert(key);
            Log(Format(
                u"WARNING: the colour \"%s\" of the option %s in the section %s%s is not eight hexadecimal "
                u"digits; %s is used instead.",
                {text, AName, ASection, QLatin1String(AWhere), ColorToConfigText(ADefault)}));
        }
        return ADefault;
    }
}

TColor TConfig::ReadColor(const QString& ASection, const QString& AName, TColor ADefault, bool AForceKey)
{
    const INodePtr option = OptionForRead(ASection, AName, AForceKey, u"Color", ColorToConfigText(ADefault));
    if (!option)
        return ADefault;
    return ColorFromText(option->GetAttr(ValueAttribute), ASection, AName, ADefault, "");
}

double TConfig::ReadFloat(const QString& ASection, const QString& AName, double ADefault, bool) const
{
    const INodePtr option = FindOption(ASection, AName);
    double value;
    return option && TryConfigTextToFloat(option->GetAttr(ValueAttribute), value) ? value : ADefault;
}

TLatLon TConfig::ReadLatLon(const QString& ASection, const QString& AName, const TLatLon& ADefault,
                            bool) const
{
    const INodePtr option = FindOption(ASection, AName);
    return option ? ConfigTextToLatLon(option->GetAttr(ValueAttribute), ADefault) : ADefault;
}

TColor TConfig::ReadDefaultColor(const QString& ASection, const QString& AName, TColor ADefault)
{
    const INodePtr option = FindOptionIn(KeptDefaultConfig(), ASection, AName);
    if (!option || TrimmedText(option->GetAttr(ValueAttribute)).isEmpty())
        return ADefault;
    return ColorFromText(option->GetAttr(ValueAttribute), ASection, AName, ADefault,
                         " of the built-in default");
}

QString TConfig::ReadDefaultString(const QString& ASection, const QString& AName, const QString& ADefault)
{
    const INodePtr option = FindOptionIn(KeptDefaultConfig(), ASection, AName);
    const QString value = option ? TrimmedText(option->GetAttr(ValueAttribute)) : QString();
    return value.isEmpty() ? ADefault : value;
}

// ---------------------------------------------------------------------------
// Writes

void TConfig::WriteOption(const QString& ASection, const QString& AName, const char16_t* AType,
                          const QString& AValue)
{
    if (!FConfig)
        return;
    INodePtr section = FindSection(ASection);
    if (!section) {
        section = FConfig->GetNodeList()->AddNew(SectionElement, ntElement);
        section->SetAttr(NameAttribute, ASection);
    }
    INodePtr option = FindNamed(section, AName);
    if (!option)
        option = section->GetNodeList()->AddNew(OptionElement, ntElement);
    option->SetAttr(NameAttribute, AName);
    option->SetAttr(TypeAttribute, QString::fromUtf16(AType));
    option->SetAttr(ValueAttribute, AValue);
}

void TConfig::WriteString(const QString& ASection, const QString& AName, const QString& AValue)
{
    WriteOption(ASection, AName, u"String", AValue);
}

void TConfig::DeleteOption(const QString& ASection, const QString& AName)
{
    const INodePtr section = FindSection(ASection);
    if (const INodePtr option = FindNamed(section, AName))
        section->GetNodeList()->Remove(option);
}

QStringList TConfig::OptionNames(const QString& ASection) const
{
    QStringList names;
    if (const INodePtr section = FindSection(ASection))
        for (int i = 0; i < section->GetNodeList()->GetCount(); ++i)
            names << section->GetNodeList()->GetItem(i)->GetAttr(NameAttribute);
    return names;
}

void TConfig::WriteInt(const QString& ASection, const QString& AName, int AValue)
{
    WriteOption(ASection, AName, u"Integer", QString::number(AValue));
}

void TConfig::WriteBool(const QString& ASection, const QString& AName, bool AValue)
{
    WriteOption(ASection, AName, u"Boolean", BoolToConfigText(AValue));
}

void TConfig::WriteColor(const QString& ASection, const QString& AName, TColor AValue)
{
    WriteOption(ASection, AName, u"Color", ColorToConfigText(AValue));
}

void TConfig::WriteFloat(const QString& ASection, const QString& AName, double AValue)
{
    WriteOption(ASection, AName, u"Float", FloatToConfigText(AValue));
}

void TConfig::WriteLatLon(const QString& ASection, const QString& AName, const TLatLon& AValue)
{
    WriteOption(ASection, AName, u"LatLon", LatLonToConfigText(AValue));
}

// ---------------------------------------------------------------------------
// The global object

void LoadConfig(const QString& AName)
{
    FreeConfig();
    Config = new TConfig(AName);
    Config->LoadUserConfig(AName);
}

void FreeConfig()
{
    delete Config;
    Config = nullptr;
}
