/*
 * Reads a print request, the company details and the export folder from the database, and renders
 * a ReportContent onto any paged device: the preview, a printer or a PDF file. RenderReport opens
 * one Page, which owns the painter for the whole run. The Page holds the printable area, 12 mm in
 * from the sides and 10 mm from top and bottom, and the template context, and it draws the shared
 * heading, footer and messages. It is then handed to the renderer for the layout's kind. Lists are
 * measured first (sums, column widths, pagination into lines) and only then drawn; documents,
 * labels and charts draw as they go. Each renderer calls newPage before drawing each page, and the
 * count RenderReport returns is the number of those calls.
 */
#include "report.h"

#include "values.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>

// ---- Reading the request and the company ----

std::optional<PrintRequest> ReadPrintRequest(Connection& connection, const QString& computerName) {
    // Takes only the newest request for this computer (highest Id); no row gives nullopt.
    const QueryResult r = connection.query(
        QStringLiteral("select top 1 * from TempStampa where NomeComputer = ? order by Id desc"), {computerName});
    if (r.isEmpty()) return std::nullopt;
    PrintRequest request;
    request.report = r.value(0, QStringLiteral("NomeReport")).toString();
    request.reportLandscape = r.value(0, QStringLiteral("NomeReportLandscape")).toString();
    request.query = r.value(0, QStringLiteral("Query")).toString();
    request.parameter = r.value(0, QStringLiteral("Parametro")).toString();
    request.filter = r.value(0, QStringLiteral("Filtro")).toBool();
    request.setup = r.value(0, QStringLiteral("Setup")).toBool();
    request.header = r.value(0, QStringLiteral("PresenzaTestata")).toBool();
    return request;
}

// Only the first row of ditta, by Id, is read; with no row the returned Company is empty.
Company ReadCompany(Connection& connection) {
    Company company;
    const QueryResult r = connection.query(QStringLiteral("select top 1 * from ditta order by Id"));
    if (r.isEmpty()) return company;
    for (int c = 0; c < r.columns.size(); ++c) {
        if (r.columns[c].type == FieldType::Blob) continue;
        // Every non-blob column goes into the template values under "ditta." plus its lowercase
        // name, trimmed, so templates can use any company field.
        company.values.insert(QStringLiteral("ditta.") + r.columns[c].name.toLower(), r.rows[0][c].toString().trimmed());
    }
    // Looks up by the same lowercase key, so a column missing from the table gives an empty string
    // and not an error.
    auto v = [&](const char* column) { return company.values.value(QStringLiteral("ditta.") + QString::fromLatin1(column).toLower()); };
    // Empty parts are dropped before joining, so no separator is left dangling; Via "Verdi", no
    // Numero, Cap "20100", Comune "Milano", Provincia "MI" gives "Verdi - 20100 Milano (MI)".
    auto join = [](QStringList parts, const QString& separator) {
        parts.removeAll(QString());
        return parts.join(separator);
    };
    company.name = v("RagSoc");
    const QString province = v("Provincia").isEmpty() ? QString() : u'(' + v("Provincia") + u')';
    const QString address = join({join({v("Via"), v("Numero")}, QStringLiteral(" ")),
                                  join({v("Cap"), v("Comune"), province}, QStringLiteral(" "))},
                                 QStringLiteral(" - "));
    const QString taxes = join({v("PIva").isEmpty() ? QString() : QStringLiteral("P. IVA ") + v("PIva"),
                                v("CodFisc").isEmpty() ? QString() : QStringLiteral("C.F. ") + v("CodFisc")},
                               QStringLiteral(" - "));
    const QString contacts = join({v("Tel").isEmpty() ? QString() : QStringLiteral("Tel. ") + v("Tel"),
                                   v("Email").isEmpty() ? QString() : QStringLiteral("E-mail ") + v("Email"),
                                   v("Internet")},
                                  QStringLiteral(" - "));
    // Blank lines are left out, so lines holds between zero and three entries.
    for (const QString& line : {address, taxes, contacts})
        if (!line.isEmpty()) company.lines << line;
    // The logo is read apart because blob columns were skipped above; bytes that are not an image
    // give a null QImage, which the heading then ignores.
    const QVariant logo = r.value(0, QStringLiteral("Logo"));
    if (!logo.isNull()) company.logo = QImage::fromData(logo.toByteArray());
    return company;
}

QString ExportFolder(Connection& connection) {
    const QueryResult r = connection.query(QStringLiteral("select top 1 CartellaEsportazioneDocumenti from opzioni order by Id"));
    // An empty result tells PreviewWindow to fall back to the home folder.
    return r.isEmpty() ? QString() : r.rows[0][0].toString().trimmed();
}

// ---- Rendering ----

namespace {

// Fill of the column-heading band in lists.
const QColor kShade(232, 236, 242);
// Colour of the rule under the company heading and of the line above each sum row.
const QColor kRule(170, 170, 170);
// Fill of the chart's bars.
const QColor kBar(52, 101, 164);

// Every text on the page goes through here, so the whole printout uses one font family at point
// sizes.
QFont Font(double points, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    // No ligatures: "fi" stays two letters for whoever reads the PDF's text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QString NoData() { return QStringLiteral("Nessun dato da stampare."); }

// The painter, the page and the pieces every kind of printout shares.
class Page {
public:
    // The painter begins on the device here and ends in the destructor, so a Page must live for
    // the whole render; the vertical DPI read here drives every mm() conversion.
    Page(const ReportContent& content, QPagedPaintDevice& device)
        : content_(content), device_(device), dpi_(device.logicalDpiY()) {
        painter_.begin(&device);
        full_ = QRectF(0, 0, device.width(), device.height());
        // The printable area leaves 12 mm at the sides and 10 mm top and bottom; the footer is
        // drawn in that bottom margin.
        area_ = full_.adjusted(mm(12), mm(10), -mm(12), -mm(10));
        // Templates see the company values plus "oggi", "parametro" and "titolo"; later inserts
        // would override a company key of the same name.
        context_ = content.company.values;
        context_.insert(QStringLiteral("oggi"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        context_.insert(QStringLiteral("parametro"), content.parameter);
        context_.insert(QStringLiteral("titolo"), content.layout.title);
    }
    // Ending the painter finishes the device's output, which for a PDF writer completes the file.
    ~Page() { painter_.end(); }

    // Millimetres to device units; at the 300 dpi WriteReportPdf sets, mm(25.4) is 300 and mm(12)
    // is about 141.7.
    double mm(double v) const { return v * dpi_ / 25.4; }
    QPainter& painter() { return painter_; }
    QPagedPaintDevice& device() { return device_; }
    const QRectF& full() const { return full_; }
    const QRectF& area() const { return area_; }
    const TemplateContext& context() const { return context_; }
    QFontMetricsF metrics(const QFont& font) const { return QFontMetricsF(font, &device_); }

    int pages() const { return pages_; }
    // The first call only counts the page the painter starts on.
    void newPage() {
        if (pages_ > 0) device_.newPage();
        ++pages_;
    }

    // Company heading (when asked for), title and period text; returns the
    // height used from the top of the printable area.
    double drawTop(bool draw, bool withTitle = true) {
        // With draw false the same arithmetic runs without painting, so paginate and
        // RenderDocuments can learn the height before any page exists; the two passes must stay
        // identical or the measured and drawn tops will disagree.
        double y = area_.top();
        const Company& company = content_.company;
        // The company block appears only when the content asks for a heading and there is a name,
        // a line or a logo to show.
        if (content_.heading && (!company.name.isEmpty() || !company.lines.isEmpty() || !company.logo.isNull())) {
            double x = area_.left();
            double logoHeight = 0;
            if (!company.logo.isNull()) {
                QSizeF size = company.logo.size();
                // The logo is fitted into a 40 by 18 mm box keeping its proportions; a 400 by 100
                // image becomes 40 by 10 mm, and the text starts 4 mm to its right.
                size.scale(mm(40), mm(18), Qt::KeepAspectRatio);
                if (draw) painter_.drawImage(QRectF(QPointF(x, y), size), company.logo);
                x += size.width() + mm(4);
                logoHeight = size.height();
            }
            double textY = y;
            const QFont nameFont = Font(13, true);
            const QFont lineFont = Font(8.5);
            const double width = area_.right() - x;
            if (!company.name.isEmpty()) {
                const double h = metrics(nameFont).height();
                if (draw) {
                    painter_.setFont(nameFont);
                    painter_.drawText(QRectF(x, textY, width, h), Qt::AlignLeft | Qt::AlignVCenter, company.name);
                }
                textY += h;
            }
            const double lineHeight = metrics(lineFont).height();
            for (const QString& line : company.lines) {
                if (draw) {
                    painter_.setFont(lineFont);
                    painter_.drawText(QRectF(x, textY, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
                }
                textY += lineHeight;
            }
            // The rule goes 2 mm below whichever is taller, the logo or the text block, followed
            // by a 4 mm gap.
            y = std::max(y + logoHeight, textY) + mm(2);
            if (draw) {
                painter_.setPen(QPen(kRule, mm(0.3)));
                painter_.drawLine(QPointF(area_.left(), y), QPointF(area_.right(), y));
                painter_.setPen(Qt::black);
            }
            y += mm(4);
        }
        if (withTitle) {
            const QFont titleFont = Font(14, true);
            const double h = metrics(titleFont).height();
            if (draw) {
                painter_.setFont(titleFont);
                painter_.drawText(QRectF(area_.left(), y, area_.width(), h), Qt::AlignCenter, content_.layout.title);
            }
            y += h;
            // The parameter line is printed trimmed, and only when something is left after
            // trimming.
            if (!content_.parameter.trimmed().isEmpty()) {
                const QFont parameterFont = Font(10, false, true);
                const double ph = metrics(parameterFont).height();
                if (draw) {
                    painter_.setFont(parameterFont);
                    painter_.drawText(QRectF(area_.left(), y, area_.width(), ph), Qt::AlignCenter, content_.parameter.trimmed());
                }
                y += ph;
            }
            y += mm(3);
        }
        // Returned relative to the area's top, so callers add area().top() themselves.
        return y - area_.top();
    }

    // Print date and "Pagina N di M" under the printable area.
    void drawFooter(int page, int pages) {
        const QFont font = Font(7.5);
        const double h = metrics(font).height();
        // Sits 2 mm below the printable area, inside the 10 mm bottom margin.
        const QRectF line(area_.left(), area_.bottom() + mm(2), area_.width(), h);
        painter_.setFont(font);
        painter_.setPen(Qt::darkGray);
        painter_.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("Stampato il ") + context_.value(QStringLiteral("oggi")));
        painter_.drawText(line, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Pagina %1 di %2").arg(page).arg(pages));
        painter_.setPen(Qt::black);
    }

    // A line of text in the printable area; a page on its own when nothing else is printed.
    void drawMessage(double y, const QString& text) {
        // Italic text centred in a 10 mm band across the area; callers pass the y below whatever
        // heading they drew.
        painter_.setFont(Font(10, false, true));
        painter_.drawText(QRectF(area_.left(), y, area_.width(), mm(10)), Qt::AlignCenter, text);
    }

private:
    const ReportContent& content_;
    QPagedPaintDevice& device_;
    QPainter painter_;
    double dpi_;
    QRectF full_;
    QRectF area_;
    TemplateContext context_;
    // Counts newPage calls, which is the page count RenderReport returns.
    int pages_ = 0;
};

// Only used to right-align columns that have no alignment set of their own.
bool IsNumeric(FieldType type) {
    return type == FieldType::Integer || type == FieldType::Float || type == FieldType::Currency;
}

// ---- Lists: a table with a heading row on every page, group breaks,
// totals and page numbers ----
class ListReport {
public:
    // Works on copies of the layout's column and group templates bound to this result's columns,
    // leaving the layout itself untouched.
    ListReport(const ReportContent& content, Page& page) : content_(content), page_(page), layout_(content.layout) {
        const QueryResult& data = content.data;
        columns_ = layout_.columns;
        for (LayoutColumn& c : columns_) c.value.bind(data.columns);
        group_ = layout_.group;
        group_.bind(data.columns);
        for (const QString& name : layout_.totals) {
            // A total naming a column the result lacks is skipped without an error.
            const int field = data.columnIndex(name);
            if (field < 0) continue;
            int shownIn = -1;
            // If several list columns show the same field alone, the last one gets the total.
            for (int i = 0; i < columns_.size(); ++i)
                if (columns_[i].value.soleColumn() == field) shownIn = i;
            // When the total is not shown, QVector::value(-1) returns a default-constructed
            // column, and its format is used.
            totals_.append({field, shownIn, columns_.value(shownIn).value.soleFormat()});
        }
        font_ = Font(layout_.fontSize);
        bold_ = Font(layout_.fontSize, true);
        pad_ = page_.mm(1);
        // One line of the list font plus 0.6 mm above and below; headings, group bands and sum
        // rows all use this height.
        lineHeight_ = page_.metrics(font_).height() + 2 * page_.mm(0.6);
    }

    // The order matters: summarise gives the group keys and sums that fitColumns measures,
    // fitColumns gives the widths rowHeight wraps against, and paginate sets the body height that
    // rowHeight clamps to.
    void render() {
        summarise();
        fitColumns();
        paginate();
        const int count = int(pages_.size());
        for (int p = 0; p < count; ++p) {
            page_.newPage();
            double y = page_.area().top() + page_.drawTop(true);
            y = drawColumnHeadings(y);
            // An empty result still gets one page, with the column headings and the no-data
            // message, because paginate always stores a final page.
            if (content_.data.isEmpty()) page_.drawMessage(y + page_.mm(4), NoData());
            for (const Line& line : pages_[p]) y = drawLine(line, y);
            // Pagination is already complete, so "di M" is known on every page.
            page_.drawFooter(p + 1, count);
        }
    }

private:
    enum class Kind { Row, Group, Subtotal, Total, Count };
    struct Line {
        Kind kind;
        int index;  // the row, or the group
        double height;
    };
    struct TotalColumn {
        int field;
        int shownIn;  // list column, -1 when not shown
        QString format;
    };

    QString cell(int column, const QVariantList& row) const { return columns_[column].value.fill(row, page_.context(), false); }

    // An explicit alignment wins; otherwise a column showing a single numeric field aligns right
    // and everything else aligns left.
    bool alignRight(int column) const {
        if (columns_[column].alignRightSet) return columns_[column].alignRight;
        const int field = columns_[column].value.soleColumn();
        return field >= 0 && IsNumeric(content_.data.columns[field].type);
    }

    // A single line that fits is one line high; anything else is measured wrapped to the width
    // with a height limit large enough never to bind.
    double textHeight(const QFontMetricsF& fm, const QString& text, double width) const {
        if (text.isEmpty()) return 0;
        if (!text.contains(u'\n') && fm.horizontalAdvance(text) <= width) return fm.height();
        return fm.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text).height();
    }

    double rowHeight(const QVariantList& row) const {
        const QFontMetricsF fm = page_.metrics(font_);
        // At least one line high even when every cell is empty.
        double h = fm.height();
        for (int c = 0; c < columns_.size(); ++c) h = std::max(h, textHeight(fm, cell(c, row), w_[c] - 2 * pad_));
        // A row taller than a page is cut rather than run off the sheet.
        return std::min(h + 2 * page_.mm(0.6), bodyHeight_);
    }

    QString groupKey(const QVariantList& row) const { return group_.fill(row, page_.context(), false); }

    QString sumText(double sum, int total) const {
        const FieldType type = content_.data.columns[totals_[total].field].type;
        // Integer totals keep integer formatting; every other type, Float included, is formatted
        // as currency with the column's format.
        return FormatValue(sum, type == FieldType::Integer ? type : FieldType::Currency, totals_[total].format);
    }

    // The groups, where each starts, and the sums of the total columns.
    void summarise() {
        // Groups are runs of consecutive rows with equal keys, so the data must come sorted by the
        // group for each key to appear once; keys A, A, B, A give three groups: A, B and A again.
        const QueryResult& data = content_.data;
        const bool grouped = !group_.isEmpty();
        grand_ = QVector<double>(totals_.size(), 0);
        // Only the first row of each group is marked; every other row stays -1.
        groupOfRow_.assign(data.rows.size(), -1);
        QString lastKey;
        for (int r = 0; r < data.rows.size(); ++r) {
            const QVariantList& row = data.rows[r];
            if (grouped) {
                const QString key = groupKey(row);
                if (r == 0 || key != lastKey) {
                    groupKeys_.append(key);
                    groupSums_.append(QVector<double>(totals_.size(), 0));
                    groupOfRow_[r] = int(groupKeys_.size()) - 1;
                    lastKey = key;
                }
            }
            for (int t = 0; t < totals_.size(); ++t) {
                const double v = row[totals_[t].field].toDouble();
                grand_[t] += v;
                // The last group is always the one the current row belongs to, since groups are
                // only ever appended.
                if (grouped) groupSums_.last()[t] += v;
            }
        }
    }

    // The widest piece of a text that must not be broken: its widest word.
    static double widestWord(const QFontMetricsF& fm, const QString& text) {
        double widest = 0;
        qsizetype start = 0;
        // The extra pass at i == size closes the last word; in "Via Roma 12" the result is the
        // advance of the widest of the three words.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !text[i].isSpace()) continue;
            if (i > start) widest = std::max(widest, fm.horizontalAdvance(text.mid(start, i - start)));
            start = i + 1;
        }
        return widest;
    }

    // The layout's columns share the line by their widths; a column too narrow
    // for its widest word (a tax code, a VAT number, an e-mail address, an
    // amount or total, its own heading) takes the room it needs from columns
    // that have room to spare, so that no value is cut.
    void fitColumns() {
        const QRectF& area = page_.area();
        const int n = int(columns_.size());
        double shares = 0;
        for (const LayoutColumn& c : columns_) shares += c.width;
        QVector<double> width(n), need(n, 0);
        // Widths are shares of the area; shares 1, 2, 1 on a 180 mm line give 45, 90 and 45 mm,
        // and all-zero shares give equal columns.
        for (int c = 0; c < n; ++c) width[c] = shares > 0 ? area.width() * columns_[c].width / shares : area.width() / n;
        const QFontMetricsF fm = page_.metrics(font_);
        const QFontMetricsF bold = page_.metrics(bold_);
        // A little more than the measure, as the painter may round glyph places.
        const double slack = 2 * pad_ + page_.mm(0.5);
        for (int c = 0; c < n; ++c) {
            // Headings are one line.
            need[c] = bold.horizontalAdvance(columns_[c].heading);
            // Every cell of every row is filled and measured, so the cost grows with rows times
            // columns.
            for (const QVariantList& row : content_.data.rows) need[c] = std::max(need[c], widestWord(fm, cell(c, row)));
        }
        for (int t = 0; t < totals_.size(); ++t) {
            const int c = totals_[t].shownIn;
            if (c < 0) continue;
            // A total column must hold the grand total and every group subtotal in bold.
            need[c] = std::max(need[c], bold.horizontalAdvance(sumText(grand_[t], t)));
            for (const QVector<double>& sums : groupSums_) need[c] = std::max(need[c], bold.horizontalAdvance(sumText(sums[t], t)));
        }
        double missing = 0, spare = 0, needed = 0;
        for (int c = 0; c < n; ++c) {
            // Columns with no text need nothing and can give all their width away.
            need[c] = need[c] > 0 ? need[c] + slack : 0;
            needed += need[c];
            missing += std::max(0.0, need[c] - width[c]);
            spare += std::max(0.0, width[c] - need[c]);
        }
        if (missing > 0) {
            if (spare >= missing) {
                for (int c = 0; c < n; ++c)
                    width[c] = width[c] < need[c] ? need[c] : width[c] - (width[c] - need[c]) * missing / spare;
            } else {
                // More than a line holds: every column in proportion to its need.
                for (int c = 0; c < n; ++c) width[c] = area.width() * need[c] / needed;
            }
        }
        double x = area.left();
        for (int c = 0; c < n; ++c) {
            // x_ and w_ are appended to, so fitColumns must run only once per ListReport.
            x_.append(x);
            w_.append(width[c]);
            x += width[c];
        }
    }

    void paginate() {
        const QRectF& area = page_.area();
        // The space above the body is the heading height, measured without drawing, plus the
        // column-heading band; the body gets the rest of the area.
        const double top = page_.drawTop(false) + lineHeight_;
        bodyHeight_ = area.height() - top;
        QVector<Line> current;
        double used = 0;
        auto add = [&](Line line, double keepWithNext = 0) {
            // A line that does not fit starts a new page, unless the page is still empty, so an
            // oversized line is placed and never loops; keepWithNext reserves room so a group
            // heading is not left alone at the foot of a page.
            if (used + line.height + keepWithNext > bodyHeight_ && !current.isEmpty()) {
                pages_.append(current);
                current.clear();
                used = 0;
            }
            current.append(line);
            used += line.height;
        };
        const QueryResult& data = content_.data;
        const bool grouped = !group_.isEmpty();
        for (int r = 0; r < data.rows.size(); ++r) {
            if (const int group = groupOfRow_[r]; group >= 0) {
                // Each group after the first is preceded by the previous group's subtotal, when
                // there are totals.
                if (group > 0 && !totals_.isEmpty()) add({Kind::Subtotal, group - 1, lineHeight_});
                // The extra 1 mm matches the offset drawLine gives the group band.
                add({Kind::Group, group, lineHeight_ + page_.mm(1)}, lineHeight_);
            }
            add({Kind::Row, r, rowHeight(data.rows[r])});
        }
        // Closes the last group, whose subtotal no following group would trigger.
        if (grouped && !groupSums_.isEmpty() && !totals_.isEmpty()) add({Kind::Subtotal, int(groupSums_.size()) - 1, lineHeight_});
        if (!totals_.isEmpty() && !data.isEmpty()) add({Kind::Total, 0, lineHeight_ + page_.mm(1)});
        if (content_.countRows && !data.isEmpty()) add({Kind::Count, 0, lineHeight_});
        // Always stores the last page, even an empty one, so pages_ is never empty and render
        // draws at least one page.
        pages_.append(current);
    }

    double drawColumnHeadings(double y) {
        QPainter& p = page_.painter();
        // Shaded band with the bold headings, aligned the same way as their column's cells.
        const QRectF band(page_.area().left(), y, page_.area().width(), lineHeight_);
        p.fillRect(band, kShade);
        p.setFont(bold_);
        for (int c = 0; c < columns_.size(); ++c)
            p.drawText(QRectF(x_[c] + pad_, y, w_[c] - 2 * pad_, lineHeight_),
                       (alignRight(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, columns_[c].heading);
        return y + lineHeight_;
    }

    void drawSums(const QVector<double>& sums, const QString& label, double y, double height) {
        QPainter& p = page_.painter();
        p.setFont(bold_);
        const QRectF& area = page_.area();
        p.setPen(QPen(kRule, page_.mm(0.2)));
        // A thin rule 0.3 mm below the top separates the sums from the rows above.
        p.drawLine(QPointF(area.left(), y + page_.mm(0.3)), QPointF(area.right(), y + page_.mm(0.3)));
        p.setPen(Qt::black);
        // The label takes the columns before the first total.
        int firstTotal = int(columns_.size());
        for (const TotalColumn& t : totals_)
            if (t.shownIn >= 0) firstTotal = std::min(firstTotal, t.shownIn);
        // The label spans the columns before the first shown total; totals in columns 3 and 5
        // leave columns 0 to 2 for it, and with none shown it takes the whole width.
        const double labelRight = firstTotal < columns_.size() ? x_[firstTotal] : area.right();
        p.drawText(QRectF(area.left() + pad_, y, labelRight - area.left() - 2 * pad_, height), Qt::AlignLeft | Qt::AlignVCenter, label);
        for (int t = 0; t < totals_.size(); ++t) {
            if (totals_[t].shownIn < 0) continue;
            const int c = totals_[t].shownIn;
            p.drawText(QRectF(x_[c] + pad_, y, w_[c] - 2 * pad_, height), Qt::AlignRight | Qt::AlignVCenter,
                       sumText(sums.value(t), t));
        }
    }

    double drawLine(const Line& line, double y) {
        QPainter& p = page_.painter();
        const QRectF& area = page_.area();
        switch (line.kind) {
        case Kind::Row: {
            const QVariantList& row = content_.data.rows[line.index];
            p.setFont(font_);
            p.save();
            // Clipped to the row's height, so a row clamped by rowHeight is cut and does not spill
            // into the next line.
            p.setClipRect(QRectF(area.left(), y, area.width(), line.height));
            for (int c = 0; c < columns_.size(); ++c)
                p.drawText(QRectF(x_[c] + pad_, y + page_.mm(0.6), w_[c] - 2 * pad_, line.height),
                           (alignRight(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap, cell(c, row));
            p.restore();
            p.setPen(QPen(QColor(215, 215, 215), page_.mm(0.1)));
            p.drawLine(QPointF(area.left(), y + line.height), QPointF(area.right(), y + line.height));
            p.setPen(Qt::black);
            break;
        }
        case Kind::Group: {
            // Drawn 1 mm down, inside the extra millimetre paginate gave group lines.
            const QRectF band(area.left(), y + page_.mm(1), area.width(), lineHeight_);
            p.fillRect(band, QColor(244, 246, 249));
            p.setFont(bold_);
            const QString heading = layout_.groupHeading.isEmpty() ? groupKeys_[line.index]
                                                                   : layout_.groupHeading + u' ' + groupKeys_[line.index];
            p.drawText(band.adjusted(pad_, 0, -pad_, 0), Qt::AlignLeft | Qt::AlignVCenter, heading);
            break;
        }
        case Kind::Subtotal:
            drawSums(groupSums_[line.index], QStringLiteral("Totale ") + groupKeys_[line.index], y, line.height);
            break;
        // Shifted 1 mm down, matching the extra millimetre paginate gave the Total line.
        case Kind::Total: drawSums(grand_, QStringLiteral("Totale generale"), y + page_.mm(1), lineHeight_); break;
        case Kind::Count:
            p.setFont(bold_);
            p.drawText(QRectF(area.left() + pad_, y, area.width(), line.height), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Numero di righe: %1").arg(content_.data.rows.size()));
            break;
        }
        return y + line.height;
    }

    const ReportContent& content_;
    Page& page_;
    const Layout& layout_;
    QVector<LayoutColumn> columns_;
    Template group_;
    QVector<TotalColumn> totals_;
    QFont font_, bold_;
    double pad_ = 0;
    QVector<double> x_, w_;
    double lineHeight_ = 0;
    double bodyHeight_ = 0;
    QVector<QVector<Line>> pages_;
    QStringList groupKeys_;
    std::vector<int> groupOfRow_;  // the group a row starts, or -1
    QVector<QVector<double>> groupSums_;
    QVector<double> grand_;
};

// A text document laid out for the device, so that point sizes in the
// HTML come out at their size on paper.
std::unique_ptr<QTextDocument> MakeDocument(Page& page, const QString& html, double fontSize) {
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(&page.device());
    doc->setDefaultFont(Font(fontSize));
    // No margin, so the text starts exactly at the origin its callers translate to.
    doc->setDocumentMargin(0);
    doc->setHtml(html);
    return doc;
}

// ---- Documents: each row fills the body, starting on a page of its own ----
void RenderDocuments(const ReportContent& content, Page& page) {
    Template body(content.layout.body);
    body.bind(content.data.columns);
    const QRectF& area = page.area();
    // Documents use only the company heading, without title or parameter, and the body gets the
    // rest of the area.
    const double top = page.drawTop(false, false);
    const QSizeF size(area.width(), area.height() - top);
    auto startPage = [&] {
        page.newPage();
        page.drawTop(true, false);
    };
    // With no rows, a single page carries the heading and the no-data message.
    if (content.data.isEmpty()) {
        startPage();
        page.drawMessage(area.top() + top + page.mm(4), NoData());
        return;
    }
    for (const QVariantList& row : content.data.rows) {
        const auto doc = MakeDocument(page, body.fill(row, page.context(), true), content.layout.fontSize);
        // The page size makes the document split itself into body-high pages, each of which gets a
        // sheet of its own.
        doc->setPageSize(size);
        for (int p = 0; p < doc->pageCount(); ++p) {
            startPage();
            QPainter& painter = page.painter();
            painter.save();
            // Moves the origin up by p body heights, so the slice starting at p times the height
            // lands at the body's top; for p = 1 the second body-high slice is drawn there.
            painter.translate(area.left(), area.top() + top - p * size.height());
            doc->drawContents(&painter, QRectF(QPointF(0, p * size.height()), size));
            painter.restore();
        }
    }
}

// ---- Labels: a sheet of adhesive labels, one per row ----
void RenderLabels(const ReportContent& content, Page& page) {
    const Layout& layout = content.layout;
    Template body(layout.body);
    body.bind(content.data.columns);
    const QRectF& full = page.full();
    // A label size given in the layout wins; otherwise the whole sheet is divided evenly, so 3
    // columns on a 210 mm sheet give 70 mm labels.
    const double w = layout.labelWidthMm > 0 ? page.mm(layout.labelWidthMm) : full.width() / layout.labelColumns;
    const double h = layout.labelHeightMm > 0 ? page.mm(layout.labelHeightMm) : full.height() / layout.labelRows;
    // The sheet's labels sit in the middle of the page.
    const double left = (full.width() - w * layout.labelColumns) / 2;
    const double top = (full.height() - h * layout.labelRows) / 2;
    // Labels wider than 50 mm get 4 mm of padding, smaller ones 2 mm.
    const double pad = page.mm(w > page.mm(50) ? 4 : 2);
    const int perPage = layout.labelColumns * layout.labelRows;
    if (content.data.isEmpty()) {
        page.newPage();
        // Labels use the whole sheet, with no heading or footer, so the message sits at the top of
        // the area.
        page.drawMessage(page.area().top(), NoData());
        return;
    }
    for (int i = 0; i < content.data.rows.size(); ++i) {
        // Slots fill row by row: with 3 columns, slot 4 is the second label of the second row, and
        // slot 0 opens a new sheet.
        const int slot = i % perPage;
        if (slot == 0) page.newPage();
        const QRectF cell(left + (slot % layout.labelColumns) * w, top + (slot / layout.labelColumns) * h, w, h);
        const auto doc = MakeDocument(page, body.fill(content.data.rows[i], page.context(), true), layout.fontSize);
        doc->setTextWidth(w - 2 * pad);
        QPainter& painter = page.painter();
        painter.save();
        painter.translate(cell.left() + pad, cell.top() + pad);
        // Text wider than the label wraps, and anything taller than its interior is clipped.
        doc->drawContents(&painter, QRectF(0, 0, w - 2 * pad, h - 2 * pad));
        painter.restore();
    }
}

// ---- Chart: amounts summed by period as bars, totals listed below ----
void RenderChart(const ReportContent& content, Page& page) {
    const Layout& layout = content.layout;
    const QueryResult& data = content.data;
    const int dateField = data.columnIndex(layout.chartDate);
    const int valueField = data.columnIndex(layout.chartValue);
    const int detailField = layout.chartDetail.isEmpty() ? -1 : data.columnIndex(layout.chartDetail);
    // The date and value columns are required, while the detail column is optional.
    if (dateField < 0 || valueField < 0)
        throw LayoutError(QStringLiteral("Il modello di stampa \"%1\" nomina colonne che la richiesta non fornisce.").arg(layout.fileName));

    QVector<QPair<QDate, double>> points;
    std::map<QString, double> byDetail;
    double grand = 0;
    for (const QVariantList& row : data.rows) {
        const QVariant d = row[dateField];
        // Dates come as a QDateTime or as text for ParseCanonicalDate; a row whose date is invalid
        // still counts in the grand and per-detail totals but gets no bar.
        const QDate date = d.metaType().id() == QMetaType::QDateTime ? d.toDateTime().date() : ParseCanonicalDate(d.toString()).date();
        const double value = row[valueField].toDouble();
        grand += value;
        if (detailField >= 0) byDetail[row[detailField].toString()] += value;
        if (date.isValid()) points.append({date, value});
    }
    // The period unit follows the span: days within a month, months within two years, else years.
    enum class Unit { Day, Month, Year } unit = Unit::Month;
    std::map<QDate, double> bars;
    if (!points.isEmpty()) {
        QDate first = points.first().first, last = first;
        for (const auto& pt : points) {
            first = std::min(first, pt.first);
            last = std::max(last, pt.first);
        }
        const qint64 span = first.daysTo(last);
        // A span of 31 days or less gives daily bars, up to 730 days monthly ones, and beyond that
        // yearly ones; a span of 78 days gives months.
        unit = span <= 31 ? Unit::Day : span <= 730 ? Unit::Month : Unit::Year;
        auto bucket = [unit](QDate d) {
            return unit == Unit::Day ? d : unit == Unit::Month ? QDate(d.year(), d.month(), 1) : QDate(d.year(), 1, 1);
        };
        auto step = [unit](QDate d) { return unit == Unit::Day ? d.addDays(1) : unit == Unit::Month ? d.addMonths(1) : d.addYears(1); };
        // Every period from the first to the last gets a bar, so empty periods show as zero;
        // monthly buckets start on day 1, so adding a month never skips one.
        for (QDate d = bucket(first); d <= bucket(last); d = step(d)) bars[d] = 0;
        for (const auto& pt : points) bars[bucket(pt.first)] += pt.second;
    }
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    auto label = [&](QDate d) {
        if (unit == Unit::Day) return d.toString(QStringLiteral("dd/MM"));
        // Months are labelled with the Italian short month name followed by the year.
        if (unit == Unit::Month) return italian.standaloneMonthName(d.month(), QLocale::ShortFormat) + u' ' + QString::number(d.year());
        return QString::number(d.year());
    };
    auto money = [&](double v) { return FormatValue(v, FieldType::Currency, QStringLiteral("valuta")); };

    page.newPage();
    QPainter& p = page.painter();
    const QRectF& area = page.area();
    double y = area.top() + page.drawTop(true);
    // No bars means no row had a valid date.
    if (bars.empty()) {
        page.drawMessage(y + page.mm(4), QStringLiteral("Nessun importo nel periodo scelto."));
        return;
    }
    // The chart.
    const QRectF chart(area.left() + page.mm(24), y + page.mm(6), area.width() - page.mm(28), area.height() * 0.42);
    double top = 0;
    for (const auto& [d, v] : bars) top = std::max(top, v);
    // A round top for the scale: 1, 2 or 5 times a power of ten.
    const double magnitude = top > 0 ? std::pow(10.0, std::floor(std::log10(top))) : 1;
    double scale = magnitude;
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * magnitude >= top) {
            scale = f * magnitude;
            break;
        }
    const QFont small = Font(7.5);
    p.setFont(small);
    // Six gridlines, from 0 to the scale top in fifths, each labelled with its amount.
    for (int i = 0; i <= 5; ++i) {
        const double gy = chart.bottom() - chart.height() * i / 5;
        p.setPen(QPen(i == 0 ? Qt::black : QColor(210, 210, 210), page.mm(0.15)));
        p.drawLine(QPointF(chart.left(), gy), QPointF(chart.right(), gy));
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), gy - page.mm(3), page.mm(22), page.mm(6)), Qt::AlignRight | Qt::AlignVCenter,
                   money(scale * i / 5));
    }
    // Each period gets an equal slot, and its bar fills the middle 60%.
    const double slot = chart.width() / double(bars.size());
    int i = 0;
    const bool valuesOnBars = bars.size() <= 16;
    for (const auto& [d, v] : bars) {
        // Negative sums draw no bar.
        const double barHeight = scale > 0 ? chart.height() * std::max(0.0, v) / scale : 0;
        const QRectF bar(chart.left() + slot * i + slot * 0.2, chart.bottom() - barHeight, slot * 0.6, barHeight);
        p.fillRect(bar, kBar);
        // Above 16 bars the value captions are left out; each caption box is two slots wide and
        // centred on its bar.
        if (valuesOnBars && v != 0)
            p.drawText(QRectF(bar.center().x() - slot, bar.top() - page.mm(5), 2 * slot, page.mm(4.5)),
                       Qt::AlignHCenter | Qt::AlignBottom, money(v));
        p.drawText(QRectF(chart.left() + slot * i, chart.bottom() + page.mm(1), slot, page.mm(5)),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, label(d));
        ++i;
    }
    // The totals under it: by detail (the service), then the whole.
    y = chart.bottom() + page.mm(12);
    const QFont font = Font(9), bold = Font(9, true);
    const double line = page.metrics(font).height() + page.mm(1);
    // Wraps to a fresh page when the next line would pass the area's bottom; such pages carry no
    // heading and no footer.
    auto row = [&](const QString& left, const QString& right, bool strong) {
        if (y + line > area.bottom()) {
            page.newPage();
            y = area.top();
        }
        p.setFont(strong ? bold : font);
        p.drawText(QRectF(area.left() + page.mm(20), y, area.width() * 0.6, line), Qt::AlignLeft | Qt::AlignVCenter, left);
        p.drawText(QRectF(area.left(), y, area.width() - page.mm(20), line), Qt::AlignRight | Qt::AlignVCenter, right);
        y += line;
    };
    if (detailField >= 0) {
        row(QStringLiteral("Totale per ") + data.columns[detailField].name.toLower(), QString(), true);
        // The std::map lists the details in name order; an empty name is shown as "(senza
        // descrizione)".
        for (const auto& [name, v] : byDetail) row(name.isEmpty() ? QStringLiteral("(senza descrizione)") : name, money(v), false);
        y += line / 2;
    }
    row(QStringLiteral("Totale complessivo"), money(grand), true);
}

}  // namespace

// A4 with zero margins in the chosen orientation; every position on the page comes from Page's own
// millimetre arithmetic.
void PreparePage(QPagedPaintDevice& device, bool landscape) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
}

int RenderReport(const ReportContent& content, QPagedPaintDevice& device) {
    // The Page ends its painter when this function returns or throws, as when RenderChart rejects
    // the layout.
    Page page(content, device);
    switch (content.layout.kind) {
    case LayoutKind::List: ListReport(content, page).render(); break;
    case LayoutKind::Document: RenderDocuments(content, page); break;
    case LayoutKind::Labels: RenderLabels(content, page); break;
    case LayoutKind::Chart: RenderChart(content, page); break;
    }
    return page.pages();
}

bool WriteReportPdf(const ReportContent& content, const QString& path) {
    // QPdfWriter reports no failure: try the file first.
    {
        QFile probe(path);
        // Opening for writing creates or truncates the file, and it is closed again at the end of
        // the block before QPdfWriter opens it.
        if (!probe.open(QIODevice::WriteOnly)) return false;
    }
    QPdfWriter writer(path);
    // At 300 dpi, one millimetre is about 11.8 device units.
    writer.setResolution(300);
    writer.setTitle(content.layout.title);
    writer.setCreator(QStringLiteral("Quorvix - Stampa"));
    PreparePage(writer, content.layout.landscape);
    RenderReport(content, writer);
    // A LayoutError from rendering passes through to the caller, which removes the file.
    return true;
}
