#pragma once
// A group box as narrow as its content: a longer title is cut at its end with
// an ellipsis and offered whole as tooltip and accessible name.

#include <QGroupBox>

namespace qiro {

class CaptionBox : public QGroupBox {
    Q_OBJECT
  public:
    using QGroupBox::QGroupBox;
    // The title as drawn, cut or whole.
    QString shownTitle() const;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
};

} // namespace qiro
