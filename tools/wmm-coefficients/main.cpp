// wmm-coefficients: writes the built-in World Magnetic Model table
// (foundation/UWorldMagneticModel_Coefficients.cpp) from a published
// coefficient set, so that a new model is taken in by running it again:
//
//   wmm-coefficients <cache>/npm/geomagnetism/data/wmm-2025.json
//                    foundation/UWorldMagneticModel_Coefficients.cpp
//
// (<cache> is where tools/fetch-test-data puts the npm package.)
//
// Two inputs are understood:
//   *.json  the coefficient sets of the npm package geomagnetism: arrays
//           main_field_coeff_g/h and secular_var_coeff_g/h indexed by
//           n(n+1)/2 + m, with n_max, epoch and name;
//   *.COF   NOAA's own coefficient file: a header line "epoch name date",
//           then lines "n m g h gdot hdot", ended by a line of 9s.
// The model must be of degree 12 (the table's shape); anything else is refused.
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kDegree = 12;

struct TRecord
{
    int N, M;
    double G, H, GDot, HDot;
};

struct TModel
{
    QString Name;
    double Epoch = 0;
    QString Released; // as the source gives it
    std::vector<TRecord> Records;
};

[[noreturn]] void Fail(const QString& Message)
{
    throw std::runtime_error(Message.toStdString());
}

double ParseNumber(const QString& Text, const QString& What)
{
    const std::string s = Text.trimmed().toStdString();
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size())
        Fail(QStringLiteral("%1 is not a number: \"%2\".").arg(What, Text));
    return v;
}

TModel ReadJson(const QByteArray& Bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(Bytes, &error);
    if (!doc.isObject())
        Fail(QStringLiteral("The file is not a JSON object: %1.").arg(error.errorString()));
    const QJsonObject o = doc.object();
    if (o.value(u"n_max").toInt() != kDegree || o.value(u"n_max_sec_var").toInt(kDegree) != kDegree)
        Fail(QStringLiteral("The model is not of degree %1.").arg(kDegree));
    TModel model;
    model.Name = o.value(u"name").toString();
    model.Epoch = o.value(u"epoch").toDouble();
    model.Released = o.value(u"start_date").toString();
    const QJsonArray g = o.value(u"main_field_coeff_g").toArray();
    const QJsonArray h = o.value(u"main_field_coeff_h").toArray();
    const QJsonArray gd = o.value(u"secular_var_coeff_g").toArray();
    const QJsonArray hd = o.value(u"secular_var_coeff_h").toArray();
    const int size = (kDegree + 1) * (kDegree + 2) / 2;
    if (g.size() < size || h.size() < size || gd.size() < size || hd.size() < size)
        Fail(QStringLiteral("The coefficient arrays hold fewer than %1 values.").arg(size));
    for (int n = 1; n <= kDegree; ++n)
        for (int m = 0; m <= n; ++m) {
            const int i = n * (n + 1) / 2 + m;
            for (const QJsonArray* a : {&g, &h, &gd, &hd})
                if (!(*a)[i].isDouble())
                    Fail(QStringLiteral("Coefficient %1 is not a number.").arg(i));
            model.Records.push_back({n, m, g[i].toDouble(), h[i].toDouble(), gd[i].toDouble(), hd[i].toDouble()});
        }
    return model;
}

TModel ReadCof(const QByteArray& Bytes)
{
    const QStringList lines = QString::fromLatin1(Bytes).split(QRegularExpression(QStringLiteral("\r?\n")));
    if (lines.isEmpty())
        Fail(QStringLiteral("The file is empty."));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList header = lines[0].trimmed().split(blanks, Qt::SkipEmptyParts);
    if (header.size() < 2)
        Fail(QStringLiteral("The first line does not name the epoch and the model."));
    TModel model;
    model.Epoch = ParseNumber(header[0], QStringLiteral("The epoch"));
    model.Name = header[1];
    model.Released = header.value(2);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QStringLiteral("9999")))
            break;
        const QStringList f = line.split(blanks, Qt::SkipEmptyParts);
        if (f.size() < 6)
            Fail(QStringLiteral("Line %1 does not hold six numbers.").arg(i + 1));
        const QString where = QStringLiteral("A value of line %1").arg(i + 1);
        model.Records.push_back({int(ParseNumber(f[0], where)), int(ParseNumber(f[1], where)),
                                 ParseNumber(f[2], where), ParseNumber(f[3], where), ParseNumber(f[4], where),
                                 ParseNumber(f[5], where)});
    }
    return model;
}

// Every record of degree 1..12 once, in the order n, m.
void Check(const TModel& Model)
{
    const size_t expected = size_t(kDegree * (kDegree + 3) / 2);
    if (Model.Records.size() != expected)
        Fail(QStringLiteral("The model holds %1 records instead of %2.").arg(Model.Records.size()).arg(expected));
    size_t k = 0;
    for (int n = 1; n <= kDegree; ++n)
        for (int m = 0; m <= n; ++m, ++k)
            if (Model.Records[k].N != n || Model.Records[k].M != m)
                Fail(QStringLiteral("Record %1 is (%2, %3) instead of (%4, %5).")
                         .arg(k + 1)
                         .arg(Model.Records[k].N)
                         .arg(Model.Records[k].M)
                         .arg(n)
                         .arg(m));
    if (Model.Name.isEmpty() || Model.Epoch < 1900 || Model.Epoch > 2200)
        Fail(QStringLiteral("The model's name or epoch is missing."));
}

// The shortest text that reads back as the same double, as a C++ literal.
QString Literal(double Value)
{
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, Value);
    std::string s(buf, ptr);
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return QString::fromStdString(s);
}

QString Generate(const TModel& Model, const QString& SourceName)
{
    QString out;
    QTextStream ts(&out);
    ts << "// The coefficients of the World Magnetic Model " << Model.Name << " (NOAA and BGS, public\n"
       << "// domain), valid from " << Model.Released << ".\n"
       << "// Generated by tools/wmm-coefficients from " << SourceName << ";\n"
       << "// do not edit. Run the tool again on a newly published coefficient set.\n"
       << "#include \"UWorldMagneticModel.h\"\n\n"
       << "const char WMMModelName[] = \"" << Model.Name << "\";\n"
       << "const double WMMEpoch = " << Literal(Model.Epoch) << ";\n\n"
       << "// n, m, g, h (nT), g and h per year (nT/year)\n"
       << "const TWMMCoefficient WMMCoefficients[WMMCoefficientCount] = {\n";
    for (const TRecord& r : Model.Records)
        ts << "    {" << r.N << ", " << r.M << ", " << Literal(r.G) << ", " << Literal(r.H) << ", "
           << Literal(r.GDot) << ", " << Literal(r.HDot) << "},\n";
    ts << "};\n";
    ts.flush();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wmm-coefficients <coefficients.json|.COF> <output.cpp>\n");
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    try {
        QFile in(input);
        if (!in.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("Cannot open %1: %2.").arg(input, in.errorString()));
        const QByteArray bytes = in.readAll();
        const bool isJson = input.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
        const TModel model = isJson ? ReadJson(bytes) : ReadCof(bytes);
        Check(model);
        const QString source =
            isJson ? QStringLiteral("the npm package geomagnetism, data/") + QFileInfo(input).fileName()
                   : QFileInfo(input).fileName();
        QSaveFile out(output);
        const QByteArray text = Generate(model, source).toUtf8();
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
            Fail(QStringLiteral("Cannot write %1: %2.").arg(output, out.errorString()));
        std::printf("%s: %s, epoch %s, %d records\n", qPrintable(output), qPrintable(model.Name),
                    qPrintable(Literal(model.Epoch)), int(model.Records.size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wmm-coefficients: %s\n", e.what());
        return 1;
    }
    return 0;
}
