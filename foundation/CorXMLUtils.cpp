#include "CorXMLUtils.h"

#include "CorDOM.h"
#include "UAnsiCodePage.h"

namespace {

inline bool IsNameStart(char16_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

inline bool IsNameChar(char16_t c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

inline bool NeedsEscape(char16_t c, bool AInAttribute)
{
    return c < 32 || c == '&' || c == '<' || c == '>' || (AInAttribute && c == '"');
}

void AppendDecimalRef(QString& AOut, char32_t ACode)
{
    char16_t digits[12];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + ACode % 10);
        ACode /= 10;
    } while (ACode);
    AOut += u"&#";
    while (n)
        AOut += QChar(digits[--n]);
    AOut += u';';
}

void AppendDecimalRefBytes(QByteArray& AOut, char32_t ACode)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + ACode % 10);
        ACode /= 10;
    } while (ACode);
    AOut += "&#";
    while (n)
        AOut += digits[--n];
    AOut += ';';
}

inline bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

inline bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// DecodeEntity without building a QString: the one or two code units of the
// reference go to AOut.
bool DecodeEntityUnits(QStringView AText, qsizetype AIndex, char16_t AOut[2], int& AOutLength, qsizetype& ANext)
{
    const qsizetype n = AText.size();
    qsizetype semi = -1;
    for (qsizetype k = AIndex + 1; k <= AIndex + 33 && k < n; ++k)
        if (AText[k] == u';') {
            semi = k;
            break;
        }
    if (semi < 0)
        return false;
    const QStringView name = AText.mid(AIndex + 1, semi - AIndex - 1);
    ANext = semi + 1;
    AOutLength = 1;
    if (name == u"amp") {
        AOut[0] = u'&';
        return true;
    }
    if (name == u"lt") {
        AOut[0] = u'<';
        return true;
    }
    if (name == u"gt") {
        AOut[0] = u'>';
        return true;
    }
    if (name == u"quot") {
        AOut[0] = u'"';
        return true;
    }
    if (name == u"apos") {
        AOut[0] = u'\'';
        return true;
    }
    if (name.size() < 2 || name[0] != u'#')
        return false;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const qsizetype start = hex ? 2 : 1;
    if (start >= name.size())
        return false;
    char32_t value = 0;
    for (qsizetype k = start; k < name.size(); ++k) {
        const char16_t c = name[k].unicode();
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * (hex ? 16 : 10) + digit;
        if (value > 0x10FFFF)
            return false;
    }
    if (value > 0xFFFF) {
        value -= 0x10000;
        AOut[0] = char16_t(0xD800 + (value >> 10));
        AOut[1] = char16_t(0xDC00 + (value & 0x3FF));
        AOutLength = 2;
    } else {
        AOut[0] = char16_t(value);
    }
    return true;
}

void AppendIndent(QString& AOut, int ABlanks)
{
    static const QString blanks(256, u' ');
    while (ABlanks > 0) {
        const int n = std::min(ABlanks, 256);
        AOut += QStringView(blanks).left(n);
        ABlanks -= n;
    }
}

struct TAttrWriter
{
    QString* Out;
    const QString* Indent; // null: attributes on the tag line
};

void WriteAttr(void* AContext, QStringView AName, QStringView AValue)
{
    auto* w = static_cast<TAttrWriter*>(AContext);
    QString& out = *w->Out;
    if (w->Indent)
        out += *w->Indent;
    else
        out += u' ';
    out += AName;
    out += u"=\"";
    AppendEscapedXML(out, AValue, true);
    out += u'"';
    if (w->Indent)
        out += u"\r\n";
}

} // namespace

bool IsValidXMLName(QStringView AName)
{
    if (AName.isEmpty() || !IsNameStart(AName[0].unicode()))
        return false;
    bool colon = false;
    for (qsizetype i = 1; i < AName.size(); ++i) {
        const char16_t c = AName[i].unicode();
        if (!IsNameChar(c))
            return false;
        if (c == ':') {
            if (colon)
                return false;
            colon = true;
        }
    }
    return true;
}

void AppendEscapedXML(QString& AOut, QStringView AText, bool AInAttribute)
{
    const qsizetype n = AText.size();
    const QChar* p = AText.data();
    qsizetype run = 0; // start of the run of characters copied as they are
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (!NeedsEscape(c, AInAttribute))
            continue;
        if (i > run)
            AOut += AText.mid(run, i - run);
        switch (c) {
        case '&':
            AOut += u"&amp;";
            break;
        case '<':
            AOut += u"&lt;";
            break;
        case '>':
            AOut += u"&gt;";
            break;
        case '"':
            AOut += u"&quot;";
            break;
        default:
            AppendDecimalRef(AOut, c);
            break;
        }
        run = i + 1;
    }
    if (run == 0)
        AOut += AText;
    else if (run < n)
        AOut += AText.mid(run);
}

QString EscapeXML(QStringView AText, bool AInAttribute)
{
    QString result;
    AppendEscapedXML(result, AText, AInAttribute);
    return result;
}

bool DecodeEntity(QStringView AText, qsizetype AIndex, QString& AReplacement, qsizetype& ANext)
{
    char16_t units[2];
    int length = 0;
    qsizetype next = 0;
    if (!DecodeEntityUnits(AText, AIndex, units, length, next))
        return false;
    AReplacement = QString(reinterpret_cast<const QChar*>(units), length);
    ANext = next;
    return true;
}

QString UnescapeXML(const QString& AText)
{
    qsizetype amp = AText.indexOf(u'&');
    if (amp < 0)
        return AText;
    const QStringView text(AText);
    QString result;
    result.reserve(AText.size());
    qsizetype run = 0;
    while (amp >= 0) {
        char16_t units[2];
        int length = 0;
        qsizetype next = 0;
        if (DecodeEntityUnits(text, amp, units, length, next)) {
            result += text.mid(run, amp - run);
            result += QStringView(units, length);
            run = next;
            amp = AText.indexOf(u'&', next);
        } else {
            amp = AText.indexOf(u'&', amp + 1);
        }
    }
    result += text.mid(run);
    return result;
}

bool FitsAnsiCodePage(QStringView AText)
{
    for (QChar c : AText)
        if (UnicodeToAnsi(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray ToAnsiWithCharRefs(QStringView AText)
{
    // One pass: every character the code page holds becomes its byte, every
    // other one (a surrogate pair as one code point) a reference. The result
    // equals converting the whole text when it fits, as the code page's table
    // is exact.
    const qsizetype n = AText.size();
    QByteArray result;
    result.reserve(n);
    const char16_t* p = AText.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80) {
            result += char(c);
            continue;
        }
        const int b = UnicodeToAnsi(c);
        if (b >= 0) {
            result += char(b);
            continue;
        }
        if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(p[i + 1])) {
            const char32_t code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(p[i + 1]) - 0xDC00);
            AppendDecimalRefBytes(result, code);
            ++i;
            continue;
        }
        AppendDecimalRefBytes(result, c);
    }
    return result;
}

void WriteNodeXML(QString& ABuffer, const INode& ANode, const INode* APrevSibling, int ALevel, int AIndentStep)
{
    const TNode* node = ANode.Instance();
    switch (node->NodeType()) {
    case ntText:
        AppendEscapedXML(ABuffer, node->Text(), false);
        return;
    case ntComment:
        ABuffer += u"<!--";
        ABuffer += node->Text();
        ABuffer += u"-->";
        return;
    case ntCDATA:
    case ntDeclaration:
        return;
    case ntElement:
        break;
    }
    const int indent = ALevel * AIndentStep;
    if (!APrevSibling || APrevSibling->GetNodeType() != ntText)
        AppendIndent(ABuffer, indent);
    ABuffer += u'<';
    ABuffer += node->NodeName();
    if (XMLAttributeLines && node->AttrCount() > XMLAttributeLineThreshold) {
        ABuffer += u"\r\n";
        QString attrIndent;
        AppendIndent(attrIndent, indent + AIndentStep);
        TAttrWriter writer{&ABuffer, &attrIndent};
        node->VisitAttrs(&writer, &WriteAttr);
        AppendIndent(ABuffer, indent);
    } else {
        TAttrWriter writer{&ABuffer, nullptr};
        node->VisitAttrs(&writer, &WriteAttr);
    }
    const std::span<const INodePtr> children = node->ChildNodes();
    if (children.empty()) {
        ABuffer += u"/>";
        return;
    }
    ABuffer += u'>';
    const INode* before = nullptr;
    for (const INodePtr& child : children) {
        if (child->GetNodeType() != ntText && !(before && before->GetNodeType() == ntText))
            ABuffer += u"\r\n";
        WriteNodeXML(ABuffer, *child, before, ALevel + 1, AIndentStep);
        before = child.get();
    }
    if (children.back()->GetNodeType() != ntText) {
        ABuffer += u"\r\n";
        AppendIndent(ABuffer, indent);
    }
    ABuffer += u"</";
    ABuffer += node->NodeName();
    ABuffer += u'>';
}
