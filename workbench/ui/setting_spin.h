#pragma once
// The spin box of a numeric setting. It shows its value with the setting's
// decimals but keeps finer values, so a step from 2.5 s goes to 3.5 s while
// the box shows whole seconds; reading its own text back changes nothing.

#include <QDoubleSpinBox>

namespace qiro {

class SettingSpin : public QDoubleSpinBox {
    Q_OBJECT
  public:
    explicit SettingSpin(QWidget *parent = nullptr);
    void setShownDecimals(int decimals);
    int shownDecimals() const { return shown_; }

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;

  private:
    int shown_ = 0;
};

} // namespace qiro
