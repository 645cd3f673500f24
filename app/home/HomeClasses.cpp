/*
 * Registers the home screens' classes in one place by asking them, one after another, for their
 * class objects. The function takes no input, keeps no state of its own and discards the returned
 * objects, so its whole effect lies in the classObject() calls. The list also takes in classes
 * from the shell, points and sharing folders.
 */
#include "app/home/HomeClasses.h"

#include "app/home/AdsCellView.h"
#include "app/home/AdsView.h"
#include "app/home/HomePageViewController.h"
#include "app/home/HomepageDataSource.h"
#include "app/home/HomepageView.h"
#include "app/home/NewHomepageViewController.h"
#include "app/home/ServiceListViewController.h"
#include "app/home/TemplateHeaderView.h"
#include "app/home/TemplateID10Cell.h"
#include "app/home/TemplateID11Cell.h"
#include "app/home/TemplateID12Cell.h"
#include "app/home/TemplateID15Cell.h"
#include "app/home/TemplateID16Cell.h"
#include "app/home/TemplateID17Cell.h"
#include "app/home/TemplateID18Cell.h"
#include "app/home/TemplateID19Cell.h"
#include "app/home/TemplateID1Cell.h"
#include "app/home/TemplateID20Cell.h"
#include "app/home/TemplateID22Cell.h"
#include "app/home/TemplateID2Cell.h"
#include "app/home/TemplateID3Cell.h"
#include "app/home/TemplateID4Cell.h"
#include "app/home/TemplateID5Cell.h"
#include "app/home/TemplateID6Cell.h"
#include "app/home/TemplateID7Cell.h"
#include "app/home/TemplateID8Cell.h"
#include "app/home/TemplateID9Cell.h"
#include "app/home/TemplateLayoutCell.h"
#include "app/home/TemplateListDataSource.h"
#include "app/home/TemplateRefreshHeader.h"
#include "app/home/TemplateTicketCell.h"
#include "app/home/TemplateTileCell.h"
#include "app/home/ToolsBoxCells.h"
#include "app/home/ToolsBoxViewController.h"
#include "app/home/TripInfoCollectionViewCell.h"
#include "app/home/ZelCollectionView.h"
#include "app/points/ZelBeanRemindView.h"
#include "app/sharing/WeiboRequestAdapter.h"
#include "app/shell/TabBarView.h"

// The calls are unconditional, so one run goes through the complete list. Adding a class here
// takes two edits: a header above that declares it and a call below.
void appHomeRegisterClasses() {
    NewHomepageViewController::classObject();
    ToolsBoxViewController::classObject();
    ServiceListViewController::classObject();
    HomepageView::classObject();
    // The three data sources are registered separately, although just the first has an included
    // header of its own name.
    HomepageDataSource::classObject();
    ServiceListDataSource::classObject();
    ToolsBoxDataSource::classObject();
    ZelCollectionView::classObject();
    TemplateHeaderView::classObject();
    TemplateRefreshHeader::classObject();
    // The base cell and TemplateID0Cell come in through headers named after other things; removing
    // an include that looks unused can therefore break these lines.
    TemplateBaseCollectionViewCell::classObject();
    TemplateID0Cell::classObject();
    TemplateLayoutCell::classObject();
    TemplateTileCell::classObject();
    TemplateID1Cell::classObject();
    // The numbers follow the template cells' class names and are not continuous: 13, 14 and 21
    // have no entry, so a gap here does not by itself mean a forgotten call.
    TemplateID2Cell::classObject();
    TemplateID3Cell::classObject();
    TemplateID4Cell::classObject();
    TemplateID5Cell::classObject();
    TemplateID6Cell::classObject();
    TemplateID7Cell::classObject();
    TemplateID8Cell::classObject();
    TemplateID9Cell::classObject();
    TemplateID10Cell::classObject();
    TemplateID11Cell::classObject();
    TemplateID12Cell::classObject();
    TemplateID15Cell::classObject();
    TemplateID16Cell::classObject();
    TemplateID17Cell::classObject();
    TemplateID18Cell::classObject();
    TemplateID19Cell::classObject();
    TemplateID20Cell::classObject();
    // This cell has a name instead of a number, and sits between 20 and 22.
    TemplateTicketCell::classObject();
    TemplateID22Cell::classObject();
    TripInfoCollectionViewCell::classObject();
    // The three tool box cells share one header, ToolsBoxCells.h.
    LongToolBlockCell::classObject();
    ToolBarCell::classObject();
    ShortToolBlockCell::classObject();
    // The strip creates its pages directly through AdsCellView's factory, yet both classes are
    // listed, since the page is a class in its own right.
    AdsView::classObject();
    AdsCellView::classObject();
    TabBarView::classObject();
    RadialMenu::classObject();
    HomePageViewController::classObject();
    // From here on the classes are declared outside app/home, in app/points and app/sharing, so a
    // search of the home folder alone would not find them.
    ZelBeanRemindView::classObject();
    WeiboRequestAdapter::classObject();
    SinaRequestAdapter::classObject();
}
