// The map page: the correction map as a chart, the grid and the knots.

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "ui/map_grid_view.h"
#include "ui/pages.h"

namespace qiro {
namespace {
QString qs(const std::string &s) {
    return QString::fromStdString(s);
}
} // namespace

MapPage::MapPage(WidgetFactory &f) {
    auto &w = f.w;
    auto *page = this;
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);

    auto chartPage = [&f, &w](QWidget *parent) {
        auto *box = new QWidget(parent);
        auto *bl = new QHBoxLayout(box);
        auto *chart = new QChart;
        Series *all[] = {&w.Series1, &w.Series2, &w.Series3, &w.Series4,
                         &w.Series5, &w.Series6, &w.Series7, &w.Series8};
        for (auto *s : all) {
            auto *ls = new QLineSeries(chart);
            ls->setObjectName(qs(s->name()));
            chart->addSeries(ls);
            f.binder.add([s, ls, seen = -1]() mutable {
                if (ls->name() != qs(s->title))
                    ls->setName(qs(s->title));
                if (seen != s->revision) {
                    seen = s->revision;
                    QList<QPointF> pts;
                    pts.reserve(qsizetype(s->points.size()));
                    for (const auto &[x, y] : s->points)
                        pts.append(QPointF(x, y));
                    ls->replace(pts);
                }
            });
        }
        chart->createDefaultAxes();
        auto *view = new QChartView(chart, box);
        f.binder.bind(w.Chart1, view);
        f.binder.add([&w, chart, view] {
            QString title = qs(w.Chart1.leftAxisTitle);
            auto axes = chart->axes(Qt::Vertical);
            if (!axes.isEmpty() && axes.first()->titleText() != title) {
                axes.first()->setTitleText(title);
                view->setAccessibleName(title);
            }
        });
        bl->addWidget(view, 1);
        auto *side = new QVBoxLayout;
        side->addWidget(f.make(w.BitBtn1, box));
        side->addWidget(f.make(w.BitBtn2, box));
        auto *paint = f.make(w.PaintBox1, box);
        paint->setMinimumHeight(8);
        side->addWidget(paint);
        side->addStretch();
        bl->addLayout(side);
        return box;
    };

    if (!w.PageControl1.present) {
        l->addWidget(chartPage(page));
        return;
    }
    auto *inner = new QTabWidget(page);
    f.binder.bind(w.PageControl1, inner);
    f.binder.add([&w, inner] {
        QString name = qs(w.TabSheet4.caption);
        if (inner->accessibleName() != name)
            inner->setAccessibleName(name);
    });
    auto *typ1 = chartPage(inner);
    inner->addTab(typ1, QString());
    f.binder.bindTab(w.Typ_E, inner, typ1);

    auto *typ2 = new QWidget(inner);
    auto *g2 = new QHBoxLayout(typ2);
    auto *grid = new QTableView(typ2);
    auto *model = new GridModel(w.MAPGrid, grid);
    grid->setModel(model);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(40);
    grid->verticalHeader()->setDefaultSectionSize(18);
    f.binder.bind(w.MAPGrid, grid);
    grid->setAccessibleName(QStringLiteral("MAPGrid"));
    f.binder.add([model] { model->refresh(); });
    g2->addWidget(grid, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(f.make(w.BitBtn1a, typ2));
    side->addWidget(f.make(w.BitBtn2a, typ2));
    side->addStretch();
    g2->addLayout(side);
    inner->addTab(typ2, QString());
    f.binder.bindTab(w.TypB, inner, typ2);

    auto *typ3 = new QWidget(inner);
    auto *l3 = new QVBoxLayout(typ3);
    if (w.Chart2.present) {
        auto *knots = new QChartView(new QChart, typ3);
        f.binder.bind(w.Chart2, knots);
        knots->setAccessibleName(QStringLiteral("Chart2"));
        l3->addWidget(knots);
    }
    inner->addTab(typ3, QString());
    f.binder.bindTab(w.TypS, inner, typ3);
    l->addWidget(inner);
}

} // namespace qiro
