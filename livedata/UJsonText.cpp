/*
 * Parses JSON text through SAX events into a tree whose numbers are stored as strings, and reads
 * members back as text. The parse function runs the builder over the UTF-8 bytes and returns the
 * tree only if the whole parse succeeds. The readers rest on one member lookup and answer a
 * missing or unsuitable member with null, empty text, an empty object or the caller's default, so
 * lookups can be chained without checks.
 */
#include "livedata/UJsonText.h"

#include "foundation/UInvariantNumbers.h"

#include <QStringList>

#include <string>
#include <vector>

namespace {

// Builds the tree. Numbers become strings holding their text; integers are
// written back from their value, which for JSON integers (no plus sign, no
// leading zeros) is the text as written; every other number comes with its
// text.
class TKeepNumberTextBuilder : public nlohmann::json_sax<TJson>
{
public:
    explicit TKeepNumberTextBuilder(TJson& ARoot) : FRoot(ARoot) {}

    bool null() override { return Put(TJson(nullptr)); }
    bool boolean(bool AValue) override { return Put(TJson(AValue)); }
    bool number_integer(number_integer_t AValue) override { return Put(TJson(std::to_string(AValue))); }
    bool number_unsigned(number_unsigned_t AValue) override { return Put(TJson(std::to_string(AValue))); }
    // Integers too large for 64 bits also arrive here, so their digits survive as text too.
    bool number_float(number_float_t, const string_t& AText) override { return Put(TJson(AText)); }
    bool string(string_t& AValue) override { return Put(TJson(std::move(AValue))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(TJson::object()); }
    bool key(string_t& AKey) override
    {
        FKey = std::move(AKey);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(TJson::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        // Returning false makes sax_parse report failure as its result instead of an exception.
        return false;
    }

private:
    // Places a value in the open container (or as the root) and answers it.
    TJson* Place(TJson&& AValue)
    {
        if (FOpen.empty()) {
            FRoot = std::move(AValue);
            return &FRoot;
        }
        TJson& container = *FOpen.back();
        if (container.is_array()) {
            container.push_back(std::move(AValue));
            return &container.back();
        }
        // A repeated key finds its existing slot, so the last value wins but keeps the first one's
        // position: {"a":1,"b":2,"a":3} gives a=3, b=2.
        TJson& slot = container[FKey];
        slot = std::move(AValue);
        return &slot;
    }
    bool Put(TJson&& AValue)
    {
        Place(std::move(AValue));
        return true;
    }
    bool Open(TJson&& AContainer)
    {
        // The pointer stays valid because a parent gains no further element until this child is
        // closed; growing the parent earlier could move the child.
        FOpen.push_back(Place(std::move(AContainer)));
        return true;
    }
    bool Close()
    {
        FOpen.pop_back();
        return true;
    }

    TJson& FRoot;
    std::vector<TJson*> FOpen;
    // Needed only until the value that follows is placed, so keys of nested objects may overwrite
    // it.
    std::string FKey;
};

const TJson& EmptyObject()
{
    // Static, so that the reference handed out outlives the call.
    static const TJson empty = TJson::object();
    return empty;
}

} // namespace

std::optional<TJson> ParseJsonKeepingNumberText(const QString& AText)
{
    const QByteArray bytes = AText.toUtf8();
    TJson root;
    TKeepNumberTextBuilder builder(root);
    // The final true asks for strict parsing: anything but white space after the document makes it
    // fail.
    const bool ok = TJson::sax_parse(bytes.constData(), bytes.constData() + bytes.size(), &builder,
                                     nlohmann::json::input_format_t::json, true);
    if (!ok)
        return std::nullopt;
    return root;
}

const TJson* JsonMember(const TJson& AObject, const char* AName)
{
    if (!AObject.is_object())
        return nullptr;
    // The pointer returned points into AObject, so it must not be used after that object is
    // changed or destroyed.
    const auto found = AObject.find(AName);
    return found == AObject.end() ? nullptr : &*found;
}

QString JsonValueText(const TJson& AValue)
{
    if (AValue.is_string())
        return QString::fromStdString(AValue.get_ref<const std::string&>());
    if (AValue.is_boolean())
        return AValue.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

QString JsonText(const TJson& AObject, const char* AName)
{
    const TJson* member = JsonMember(AObject, AName);
    return member ? JsonValueText(*member) : QString();
}

QString JsonTextDef(const TJson& AObject, const char* AName, const QString& ADefault)
{
    const QString text = JsonText(AObject, AName);
    // A member that is present but null or an empty string also gives the default.
    return text.isEmpty() ? ADefault : text;
}

const TJson& JsonObjectMember(const TJson& AObject, const char* AName)
{
    const TJson* member = JsonMember(AObject, AName);
    return member && member->is_object() ? *member : EmptyObject();
}

QString JsonLinesText(const TJson* AValue)
{
    if (!AValue || !AValue->is_array())
        return QString();
    QStringList texts;
    // Elements without text still take a place: ["a",null,"b"] gives two blanks between a and b.
    for (const TJson& element : *AValue)
        texts << JsonValueText(element);
    return texts.join(u' ');
}

double InvariantFloatDef(const QString& AText, double ADefault)
{
    double value = 0;
    return TryStrToFloatInv(AText, value) ? value : ADefault;
}
