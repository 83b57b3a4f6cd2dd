/*
 * Wraps PCRE2 for searching UTF-16 text, with limits on the work a search may do. The constructor
 * compiles the pattern and sets up a match context holding the limits; each search then creates a
 * TSearch with its own match data, so searches share only what they do not change. ForEachMatch
 * drives repeated matching and hands each result to a callback as a TRegexMatch, and ReplaceAll is
 * built on it.
 */
#include "URegex.h"

#include "UExceptions.h"

#include <pcre2.h>


namespace {

QString Pcre2ErrorText(int ACode)
{
    PCRE2_UCHAR buffer[256];
    // The size is counted in code units, not bytes. A negative result means an unknown code or a
    // text that did not fit, and the bare number is shown instead.
    const int n = pcre2_get_error_message(ACode, buffer, sizeof buffer / sizeof buffer[0]);
    if (n < 0)
        return QStringLiteral("error %1").arg(ACode);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
}

} // namespace

// The state of one search: its match data and, for a budgeted pattern, its
// own match context whose callout counts the steps.
struct TRegex::TSearch
{
    pcre2_match_data* Data = nullptr;
    // Stays null without a budget, and Match then uses the pattern's own context.
    pcre2_match_context* Context = nullptr;
    // Never reset, so the budget covers all matches that one ForEachMatch call makes, not each
    // match separately.
    quint64 Steps = 0;
    quint64 Budget = 0;

    explicit TSearch(const TRegex& ARegex)
    {
        Data = pcre2_match_data_create_from_pattern(ARegex.FCode, nullptr);
        if (ARegex.FStepBudget > 0)
        {
            Budget = ARegex.FStepBudget;
            // The copy keeps the limits of the pattern's context, while the callout, which points
            // at this search, stays out of the shared one.
            Context = pcre2_match_context_copy(ARegex.FContext);
            pcre2_set_callout(Context, &TSearch::CountStep, this);
        }
    }
    ~TSearch()
    {
        pcre2_match_context_free(Context);
        pcre2_match_data_free(Data);
    }
    // A copy would free the same PCRE2 objects twice, and the callout would still point at the
    // first search.
    TSearch(const TSearch&) = delete;
    TSearch& operator=(const TSearch&) = delete;

    static int CountStep(pcre2_callout_block*, void* AState)
    {
        auto* self = static_cast<TSearch*>(AState);
        // A negative return ends the match with that code; 0 lets it go on. With a Budget of 3 the
        // fourth step stops it.
        return ++self->Steps > self->Budget ? PCRE2_ERROR_CALLOUT : 0;
    }

    int Match(const TRegex& ARegex, QStringView ASubject, PCRE2_SIZE AStart)
    {
        return pcre2_match(ARegex.FCode, reinterpret_cast<PCRE2_SPTR>(ASubject.utf16()), PCRE2_SIZE(ASubject.size()),
                           AStart, 0, Data, Context ? Context : ARegex.FContext);
    }
};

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
    // Offsets lie in pairs, group 1 at positions 2 and 3; group 0 is the whole match. A group that
    // matched empty text still counts as matched.
    return AGroup >= 0 && AGroup < FGroups && FOffsets[2 * AGroup] != PCRE2_UNSET;
}

QStringView TRegexMatch::Group(int AGroup) const
{
    if (!Matched(AGroup))
        return {};
    return FSubject.mid(qsizetype(FOffsets[2 * AGroup]), qsizetype(FOffsets[2 * AGroup + 1] - FOffsets[2 * AGroup]));
}

TRegex::TRegex(QStringView APattern, unsigned AOptions, quint64 AStepBudget) : FStepBudget(AStepBudget)
{
    // PCRE2_MATCH_INVALID_UTF: texts may hold lone surrogates (decoded from
    // damaged files); they simply never match instead of failing the call.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if (AOptions & roDotAll)
        options |= PCRE2_DOTALL;
    if (AOptions & roCaseless)
        options |= PCRE2_CASELESS;
    if (AStepBudget > 0)
        options |= PCRE2_AUTO_CALLOUT; // a callout before every item counts the steps
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(APattern.utf16()), PCRE2_SIZE(APattern.size()), options,
                          &errorCode, &errorOffset, nullptr);
    // Throwing here leaks nothing: there is no compiled code, and the match context is not yet
    // made.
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
    TSearch search(*this);
    // A limit that was hit gives a negative code too, so it reads as no match; ForEachMatch can
    // tell the two apart.
    return search.Match(*this, ASubject, 0) >= 0;
}

bool TRegex::ForEachMatch(QStringView ASubject, const std::function<void(const TRegexMatch&)>& AOnMatch) const
{
    TSearch search(*this);
    const PCRE2_SIZE length = PCRE2_SIZE(ASubject.size());
    PCRE2_SIZE start = 0;
    // The end itself is included, so that an empty match there is found.
    while (start <= length)
    {
        // The whole subject is passed with an offset, not a shortened view, so lookbehinds and "^"
        // still see the text before start.
        const int rc = search.Match(*this, ASubject, start);
        if (rc == PCRE2_ERROR_NOMATCH)
            return true;
        if (rc < 0)
            return false; // a limit was hit (or the text is unusable): stop here
        const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(search.Data);
        // Groups that took no part in the match hold PCRE2_UNSET.
        AOnMatch(TRegexMatch(ASubject, offsets, int(pcre2_get_ovector_count(search.Data))));
        // Read after the callback, which may use the same TRegex because every search has its own
        // match data.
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
        // AWith is inserted literally; "$1" in it has no special meaning.
        result += AWith;
        copied = AMatch.End();
    });
    // Adds the text after the last match. If a limit ended the search early, the remainder is
    // copied unchanged.
    result += ASubject.mid(copied);
    return result;
}
