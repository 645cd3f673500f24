/*
 * Asks each review view, cell and screen listed here for its class object, in one call. The home
 * screen opens the writing, follow-up and detail screens through FunctionProxy::makeScreen with
 * nothing but a name string, so its code holds no direct reference to those classes.
 */
#include "app/community/ReviewClasses.h"

#include "app/community/AddReviewViewController.h"
#include "app/community/AdditionalContentView.h"
#include "app/community/AdditionalReviewController.h"
#include "app/community/MyFlightReviewCell.h"
#include "app/community/ReviewAlbumPickerController.h"
#include "app/community/ReviewContentView.h"
#include "app/community/ReviewDetailViewController.h"
#include "app/community/ReviewHomeViewController.h"
#include "app/community/ReviewTableViewCell.h"
#include "app/community/ReviewView.h"
#include "app/community/ReviewsView.h"
#include "app/community/StarsView.h"

// The returned class objects are dropped, so the calls are made for their effect alone.
void appCommunityRegisterReviewClasses() {
    StarsView::classObject();
    ReviewView::classObject();
    ReviewsView::classObject();
    ReviewContentView::classObject();
    AdditionalContentView::classObject();
    ReviewTableViewCell::classObject();
    ReviewTableViewLimiteCell::classObject();
    MyFlightReviewCell::classObject();
    ReviewHomeViewController::classObject();
    ReviewWritingViewController::classObject();
    AddReviewViewController::classObject();
    AdditionalReviewController::classObject();
    ReviewAlbumPickerController::classObject();
    ReviewDetailViewController::classObject();
}
