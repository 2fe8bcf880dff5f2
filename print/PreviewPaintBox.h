/*
 * Passes the paint and mouse events of one widget on to the preview window and keeps nothing but a
 * pointer to it. With design mode on, mouse events go to the window's design methods in widget
 * coordinates. Otherwise they go to its paint box methods in screen coordinates, and a left press
 * is also offered to the image export panel.
 */
#pragma once

// The preview's drawing surface; only the preview's own files include it.

#include "ImageExport.h"
#include "StdDruck.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace print {

/// The paint box of the preview: paints through the window and pans with the mouse.
class TPreviewPaintBox : public QWidget {
public:
    TPreviewPaintBox(TFormStdDruck* form, QWidget* parent)
        : QWidget(parent)
        , FForm(form)
    {
        setObjectName(QStringLiteral("PaintBox1"));
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FForm->ScreenPaint(painter);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        if (FForm->DesignModeOn()) {
            FForm->DesignMouseDown(event->position().toPoint());
            return;
        }
        // Screen coordinates stay steady even if the widget itself moves under the mouse, which
        // widget coordinates would not.
        FForm->PaintBoxMouseDown(event->globalPosition().toPoint());
        FForm->ImageExportPanel().PickCorner(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (FForm->DesignModeOn())
            FForm->DesignMouseMove(event->position().toPoint());
        else
            FForm->PaintBoxMouseMove(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (FForm->DesignModeOn())
            FForm->DesignMouseUp();
        else
            FForm->PaintBoxMouseUp();
    }

private:
    // Not deleted here, so the window must outlive this widget.
    TFormStdDruck* FForm;
};

} // namespace print
