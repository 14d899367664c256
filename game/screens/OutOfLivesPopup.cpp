/*
 * Setup only stores its values for the getters; each button closes the popup first and has its
 * callback run afterwards.
 */
#include "screens/OutOfLivesPopup.h"

#include "screens/PopupActions.h"

void OutOfLivesPopup::Setup(int price, bool hideCoinCounter)
{
    m_price = price;
    m_hideCoinCounter = hideCoinCounter;
}

void OutOfLivesPopup::Button1Clicked()
{
    PopupActions::CloseThenRun(*this, callback1);
}

void OutOfLivesPopup::Button2Clicked()
{
    PopupActions::CloseThenRun(*this, callback2);
}
