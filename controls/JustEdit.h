#pragma once

// A text edit shown left, right or centred while not focused, and two masked edits: one with a
// switch for the mask check on leaving, one that normalises a number on leaving.

#include "EditBase.h"

namespace controls {

class TJustEdit : public TEditBase {
    Q_OBJECT
public:
    explicit TJustEdit(QWidget* parent = nullptr);
};

/// The input mask of the edits ("##.##.##;1;_") in Qt's notation.
QString QtInputMask(const QString& editMask);

class TMaskEdQD : public TEditBase {
    Q_OBJECT
public:
    explicit TMaskEdQD(QWidget* parent = nullptr);
    QString EditMask() const { return FEditMask; }
    void SetEditMask(const QString& mask);
    bool MaskValidation = true;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString FEditMask;
};

class TNMskEdit : public TEditBase {
    Q_OBJECT
public:
    explicit TNMskEdit(QWidget* parent = nullptr);
    QString EditMask;
    /// Blanks out, one leading sign, a "0" before a leading separator, decimals filled with "0"
    /// and blanks in front up to MaxLength.
    static QString NormalizeNumber(const QString& text, const QString& editMask, int maxLength, QChar separator);
    void Normalize();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool AcceptChar(QChar c) override;
};

} // namespace controls
