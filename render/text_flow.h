// Text flow: runs of pieces of text (a star with its mark, a tag in its box)
// set left to right in the lines of a column and in paragraphs, a run that
// does not fit its line wrapping onto the next.
#pragma once

#include <QFont>
#include <QRgb>
#include <QString>

#include <vector>

#include "render/chart_picture.h"
#include "render/utf8_text.h"

namespace ziwei {

// One piece of text placed by a flow: its item (without position) and the
// padding of its box when it is a tag.
struct TPiece {
    TPictureItem Item;
    double BoxPad = 0;
    double TextAdvance = 0;  // measured when the piece is placed
};

// Which star slot (a marker slot for a tag) and which layer 1..7 a piece
// shows; none for other texts.
struct TPieceSource {
    int Slot = 0;
    int Layer = 0;
};

// A text standing on the page in `ink`.
TPiece Piece(TItemRole role, int cell, const QString& text, const QFont& font, QRgb ink, TPieceSource source = {});
// A text in white on a box of `fill`.
TPiece Tag(TItemRole role, int cell, const QString& text, const QFont& font, QRgb fill, TPieceSource source = {});

// A text set alone in `ink`, from `left`, on `baseline` or with its top at
// `top`: its box its advance and its font's ascent and descent.
TPictureItem TextOnBaseline(TItemRole role, int cell, const QString& text, const QFont& font, QRgb ink, double left,
                            double baseline);
TPictureItem TextFromTop(TItemRole role, int cell, const QString& text, const QFont& font, QRgb ink, double left,
                         double top);

// Moves items down by `dy`.
void ShiftItems(std::vector<TPictureItem>& items, double dy);
// Moves every item of `from` to the end of `to`.
void AppendItems(std::vector<TPictureItem>& to, std::vector<TPictureItem>& from);

// Places runs of pieces left to right in lines inside a column, wrapping a
// run that does not fit onto the next line. Every line of a paragraph has the
// height of the paragraph's leading font; pieces share its baseline.
class TFlow {
public:
    // `tags`: the font of the tags set among the texts, whose face may stand
    // taller than the text's: every line has room for both.
    TFlow(double left, double right, double top, const QFont& tags)
        : left_(left), right_(right), top_(top), x_(left), tags_(tags)
    {}

    // Starts a paragraph whose lines take the height of `leading`,
    // `spaceBefore` under the last one.
    void Paragraph(const QFont& leading, double spaceBefore);

    // The room that pieces take on a line, measuring each.
    static double Measure(std::vector<TPiece>& pieces);

    // Whether a run of `width` still fits on the current line, `gap` after the previous run.
    bool FitsOnLine(double width, double gap) const
    {
        return LineStarted() ? x_ + gap + width <= right_ : left_ + width <= right_;
    }
    // Whether the current line holds anything yet.
    bool LineStarted() const { return open_ && !fresh_; }

    // Starts a new line of the paragraph for the next run.
    void Break();

    // Adds pieces that stay together on one line, `gap` after the previous run.
    void Run(std::vector<TPiece> pieces, double gap);

    // The y below the last line.
    double Bottom() const { return open_ ? top_ + lineHeight_ : top_; }
    double Width() const { return right_ - left_; }
    // Whether a run was wider than the column.
    bool Overflow() const { return overflow_; }
    std::vector<TPictureItem>& Items() { return items_; }
    const std::vector<TPictureItem>& Items() const { return items_; }

private:
    // The room a piece takes: its text's advance, and a tag's box around it.
    static double Advance(const TPiece& p);

    double left_, right_, top_;
    double x_;
    double lineHeight_ = 0, ascent_ = 0;
    bool open_ = false;
    bool fresh_ = false;  // a line was broken and holds nothing yet
    bool overflow_ = false;
    QFont tags_;
    std::vector<TPictureItem> items_;
};

}  // namespace ziwei
