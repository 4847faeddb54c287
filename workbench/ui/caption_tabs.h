#pragma once
// The page control's tab row: every tab stays in view, none scrolls. Where the
// captions do not fit whole, each keeps at least its first word, or where the
// row is too short for that, its first five letters; a caption shown cut
// offers its full text as its tooltip.

#include <QTabBar>
#include <QTabWidget>
#include <vector>

namespace qiro {

class CaptionTabBar : public QTabBar {
  public:
    explicit CaptionTabBar(QWidget *parent = nullptr);
    // The caption as the tab shows it now, cut or whole.
    QString shownText(int index) const;

  protected:
    QSize minimumTabSizeHint(int index) const override;
    void tabLayoutChange() override;

  private:
    // Worked out once for each row: every tab's size hint asks for all of them.
    const std::vector<int> &keptWidths() const;
    std::vector<int> workOutKeptWidths() const;
    struct Kept {
        QString row; // what the widths were worked out for
        std::vector<int> widths;
    };
    mutable Kept kept_;
};

// A page control over a CaptionTabBar; the narrow builds pad the captions
// less and draw them in a smaller font.
QTabWidget *makeTabControl(QWidget *parent, bool narrow);

} // namespace qiro
