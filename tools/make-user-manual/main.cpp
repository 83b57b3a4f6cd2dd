// make-user-manual README.md OUT.pdf
//
// Writes the user manual: what the program does and how to use it, taken
// from the README's opening and its sections for users (the headings below),
// laid out as a PDF of A4 pages. The README stays the one text of both.
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextDocument>

#include <cstdio>

namespace {

// The README's sections that speak to users, in the manual's order.
const char* const UserSections[] = {"Running the program", "What it does not do yet"};

// The opening (up to the first "## " heading, without the title) and the
// user sections of a README, as Markdown with the manual's title.
QString ManualText(const QString& AReadme)
{
    const QStringList lines = AReadme.split(u'\n');
    QString opening;
    QHash<QString, QString> sections;
    QString current;
    bool inOpening = true;
    for (const QString& line : lines)
    {
        if (line.startsWith(QLatin1String("## ")))
        {
            inOpening = false;
            current = line.mid(3).trimmed();
            continue;
        }
        if (inOpening)
        {
            if (!line.startsWith(QLatin1String("# ")))
                opening += line + u'\n';
        }
        else if (!current.isEmpty())
            sections[current] += line + u'\n';
    }
    QString text = QStringLiteral("# Halvex User Manual\n\n") + opening;
    for (const char* name : UserSections)
    {
        const QString heading = QString::fromLatin1(name);
        if (sections.contains(heading))
            text += QStringLiteral("\n## ") + heading + QStringLiteral("\n") + sections.value(heading);
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    // No display is needed to lay out a document.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 2)
    {
        std::fprintf(stderr, "usage: make-user-manual README.md OUT.pdf\n");
        return 2;
    }
    QFile readme(arguments[0]);
    if (!readme.open(QIODevice::ReadOnly))
    {
        std::fprintf(stderr, "make-user-manual: cannot read %s\n", qPrintable(arguments[0]));
        return 1;
    }
    QTextDocument document;
    document.setMarkdown(ManualText(QString::fromUtf8(readme.readAll())));
    // Written under a temporary name, so that a failed run leaves no
    // half-written manual for the build to take as made.
    const QString target = arguments[1];
    const QString temporary = target + QStringLiteral(".tmp");
    {
        QPdfWriter writer(temporary);
        writer.setTitle(QStringLiteral("Halvex User Manual"));
        writer.setCreator(QStringLiteral("Halvex"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                         QPageLayout::Millimeter));
        writer.setResolution(96);
        document.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
        QPainter painter(&writer);
        if (!painter.isActive())
        {
            std::fprintf(stderr, "make-user-manual: cannot write %s\n", qPrintable(temporary));
            return 1;
        }
        const QSizeF page = document.pageSize();
        for (int i = 0; i < document.pageCount(); ++i)
        {
            if (i > 0)
                writer.newPage();
            painter.save();
            painter.translate(0, -page.height() * i);
            document.drawContents(&painter, QRectF(0, page.height() * i, page.width(), page.height()));
            painter.restore();
        }
    }
    QFile::remove(target);
    if (!QFile::rename(temporary, target))
    {
        std::fprintf(stderr, "make-user-manual: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}
