#pragma once
// A configuration object made the program's global Config for the length of
// one test: the built-in default tree, or a document of the test's own.
#include "foundation/CorXML.h"
#include "foundation/UConfig.h"

#include <QByteArray>
#include <memory>

class TTestConfig
{
public:
    // The built-in default configuration, as a first start merges it.
    TTestConfig() : TTestConfig(TConfig::LoadDefaultConfig()) {}
    // A document of the test's own ("<Config>...</Config>").
    explicit TTestConfig(const QByteArray& AText)
        : TTestConfig(TXMLParser::LoadFromBytes(AText, QStringLiteral("test.config")))
    {
    }
    explicit TTestConfig(const INodePtr& ARoot) : FSaved(Config), FConfig(std::make_unique<TConfig>())
    {
        FConfig->SetRoot(ARoot);
        Config = FConfig.get();
    }
    ~TTestConfig() { Config = FSaved; }
    TTestConfig(const TTestConfig&) = delete;
    TTestConfig& operator=(const TTestConfig&) = delete;

    TConfig* operator->() const { return FConfig.get(); }
    TConfig& operator*() const { return *FConfig; }

    // The option's raw "Value" attribute and whether the option exists.
    bool Has(const QString& ASection, const QString& AName) const
    {
        return Option(ASection, AName) != nullptr;
    }
    QString Raw(const QString& ASection, const QString& AName) const
    {
        const INodePtr option = Option(ASection, AName);
        return option ? option->GetAttr(u"Value") : QString();
    }

private:
    INodePtr Option(const QString& ASection, const QString& AName) const
    {
        const INodePtr root = FConfig->Root();
        if (!root)
            return nullptr;
        const INodePtr section = root->GetNodeList()->FindByAttr(u"Name", ASection, false);
        return section ? section->GetNodeList()->FindByAttr(u"Name", AName, false) : nullptr;
    }

    TConfig* FSaved;
    std::unique_ptr<TConfig> FConfig;
};
