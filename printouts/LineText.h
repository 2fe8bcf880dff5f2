#pragma once

// One line of text at the layout's y, one line high, between two x positions: as a box text or,
// where the text carries inline markup, as a framed text.

#include "PrintFunc.h"

#include "PrntCopy.h"

#include <QString>

namespace printouts {

inline void LineTextLeft(int x1, int x2, const QString& text)
{
    const TPrintLayout& l = PrintLayout();
    print::PrntCopyTextLC(x1, l.Y, x2, l.Y - l.LineHeight, text);
}

inline void LineTextCentred(int x1, int x2, const QString& text)
{
    const TPrintLayout& l = PrintLayout();
    print::PrntCopyTextCC(x1, l.Y, x2, l.Y - l.LineHeight, text);
}

inline void FramedLineLeft(int x1, int x2, const QString& text)
{
    const TPrintLayout& l = PrintLayout();
    print::PrntCopyTextFrmLC(x1, l.Y, x2, l.Y - l.LineHeight, text);
}

inline void FramedLineCentred(int x1, int x2, const QString& text)
{
    const TPrintLayout& l = PrintLayout();
    print::PrntCopyTextFrmCC(x1, l.Y, x2, l.Y - l.LineHeight, text);
}

/// Spread over the frame (the blanks widened), for the lines of a justified paragraph.
inline void FramedLineJustified(int x1, int x2, const QString& text)
{
    const TPrintLayout& l = PrintLayout();
    print::PrntCopyTextFrmLR(x1, l.Y, x2, l.Y - l.LineHeight, text);
}

} // namespace printouts
