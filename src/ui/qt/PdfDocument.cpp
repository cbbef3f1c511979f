#include "ui/qt/PdfDocument.h"

#include <QBuffer>
#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <cerrno>
#include <string_view>

#include "platform/ReplaceFile.h"

namespace kalvio::qt {

namespace {

constexpr qreal kMarginMm = 15;

// Lays the document out on the writer's pages, each with "стр. N из M" under it: a
// signed page says which of how many it is.
void PrintNumbered(QTextDocument& document, QPdfWriter& writer) {
    document.documentLayout()->setPaintDevice(&writer);
    const QRectF page(QPointF(0, 0), writer.pageLayout().paintRectPixels(writer.resolution()).size());
    const QFontMetricsF metrics(document.defaultFont(), &writer);
    const qreal footer = 2 * metrics.height();
    const QSizeF body(page.width(), page.height() - footer);
    document.setPageSize(body);
    const int pages = document.pageCount();
    QPainter painter(&writer);
    painter.setFont(document.defaultFont());
    for (int i = 0; i < pages; ++i) {
        if (i > 0) writer.newPage();
        painter.save();
        painter.translate(0, -i * body.height());
        document.drawContents(&painter, QRectF(QPointF(0, i * body.height()), body));
        painter.restore();
        painter.drawText(QRectF(0, body.height(), page.width(), footer), Qt::AlignRight | Qt::AlignBottom,
                         QString("стр. %1 из %2").arg(i + 1).arg(pages));
    }
}

}  // namespace

int WritePdf(const std::string& html, const std::filesystem::path& file) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly)) return EIO;
        QTextDocument document;
        document.setHtml(QString::fromStdString(html));
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // A record's table has six columns of values: across the page they stay readable.
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator("Kalvio");
        PrintNumbered(document, writer);
    }
    // Written beside it and renamed, like every document the tool saves: a full disk
    // leaves the old file, never half a PDF.
    return platform::ReplaceFile(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                 platform::FileAccess::Document)
        .error;
}

}  // namespace kalvio::qt
