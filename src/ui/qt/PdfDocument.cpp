#include "ui/qt/PdfDocument.h"

#include <QBuffer>
#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cerrno>
#include <string_view>

#include "platform/ReplaceFile.h"

namespace kalvio::qt {

namespace {

constexpr qreal kMarginMm = 15;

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
        document.print(&writer);
    }
    // Written beside it and renamed, like every document the tool saves: a full disk
    // leaves the old file, never half a PDF.
    return platform::ReplaceFile(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                 platform::FileAccess::Document)
        .error;
}

}  // namespace kalvio::qt
