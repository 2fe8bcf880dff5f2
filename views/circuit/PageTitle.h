#pragma once

class QLabel;
class QString;
class QWidget;

namespace views_circuit {

/// The title bar of a page ("PanelSubtitel", 28 px) with its subtitle label "lbSubTitle" (white,
/// bold, 13 px) and the label's hint.
QWidget* MakeTitlePanel(QLabel*& subtitle, const QString& hint);

} // namespace views_circuit
