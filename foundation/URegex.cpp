#include "URegex.h"

#include "UExceptions.h"

#include <pcre2.h>

#include <memory>

namespace {

QString Pcre2ErrorText(int ACode)
{
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(ACode, buffer, sizeof buffer / sizeof buffer[0]);
    if (n < 0)
        return QStringLiteral("error %1").arg(ACode);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
}

struct TMatchDataFree
{
    void operator()(pcre2_match_data* AData) const { pcre2_match_data_free(AData); }
};

} // namespace

qsizetype TRegexMatch::Start(int AGroup) const
{
    return Matched(AGroup) ? qsizetype(FOffsets[2 * AGroup]) : -1;
}

qsizetype TRegexMatch::End(int AGroup) const
{
    return Matched(AGroup) ? qsizetype(FOffsets[2 * AGroup + 1]) : -1;
}

bool TRegexMatch::Matched(int AGroup) const
{
    return AGroup >= 0 && AGroup < FGroups && FOffsets[2 * AGroup] != PCRE2_UNSET;
}

QStringView TRegexMatch::Group(int AGroup) const
{
    if (!Matched(AGroup))
        return {};
    return FSubject.mid(qsizetype(FOffsets[2 * AGroup]), qsizetype(FOffsets[2 * AGroup + 1] - FOffsets[2 * AGroup]));
}

TRegex::TRegex(QStringView APattern, unsigned AOptions)
{
    // PCRE2_MATCH_INVALID_UTF: texts may hold lone surrogates (decoded from
    // damaged files); they simply never match instead of failing the call.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if (AOptions & roDotAll)
        options |= PCRE2_DOTALL;
    if (AOptions & roCaseless)
        options |= PCRE2_CASELESS;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(APattern.utf16()), PCRE2_SIZE(APattern.size()), options,
                          &errorCode, &errorOffset, nullptr);
    if (!FCode)
        throw EArgumentException(QStringLiteral("The regular expression \"%1\" is not valid at %2: %3")
                                     .arg(APattern.toString())
                                     .arg(errorOffset)
                                     .arg(Pcre2ErrorText(errorCode)));
    FContext = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(FContext, MatchLimit);
    pcre2_set_depth_limit(FContext, DepthLimit);
    pcre2_set_heap_limit(FContext, HeapLimitKiB);
}

TRegex::~TRegex()
{
    pcre2_match_context_free(FContext);
    pcre2_code_free(FCode);
}

bool TRegex::Matches(QStringView ASubject) const
{
    std::unique_ptr<pcre2_match_data, TMatchDataFree> data(pcre2_match_data_create_from_pattern(FCode, nullptr));
    const int rc = pcre2_match(FCode, reinterpret_cast<PCRE2_SPTR>(ASubject.utf16()), PCRE2_SIZE(ASubject.size()), 0,
                               0, data.get(), FContext);
    return rc >= 0;
}

bool TRegex::ForEachMatch(QStringView ASubject, const std::function<void(const TRegexMatch&)>& AOnMatch) const
{
    std::unique_ptr<pcre2_match_data, TMatchDataFree> data(pcre2_match_data_create_from_pattern(FCode, nullptr));
    const auto subject = reinterpret_cast<PCRE2_SPTR>(ASubject.utf16());
    const PCRE2_SIZE length = PCRE2_SIZE(ASubject.size());
    PCRE2_SIZE start = 0;
    while (start <= length)
    {
        const int rc = pcre2_match(FCode, subject, length, start, 0, data.get(), FContext);
        if (rc == PCRE2_ERROR_NOMATCH)
            return true;
        if (rc < 0)
            return false; // a limit was hit (or the text is unusable): stop here
        const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data.get());
        // Groups that took no part in the match hold PCRE2_UNSET.
        AOnMatch(TRegexMatch(ASubject, offsets, int(pcre2_get_ovector_count(data.get()))));
        PCRE2_SIZE next = offsets[1];
        if (next == offsets[0])
        {
            // An empty match: step over one character (both halves of a pair).
            next = offsets[0] + 1;
            if (next < length && QChar::isHighSurrogate(ASubject[qsizetype(offsets[0])].unicode())
                && QChar::isLowSurrogate(ASubject[qsizetype(next)].unicode()))
                ++next;
        }
        start = next;
    }
    return true;
}

QString TRegex::ReplaceAll(QStringView ASubject, QStringView AWith) const
{
    QString result;
    result.reserve(ASubject.size());
    qsizetype copied = 0;
    ForEachMatch(ASubject, [&](const TRegexMatch& AMatch) {
        result += ASubject.mid(copied, AMatch.Start() - copied);
        result += AWith;
        copied = AMatch.End();
    });
    result += ASubject.mid(copied);
    return result;
}
