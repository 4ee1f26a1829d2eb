#pragma once
// CChatEdit: a read-only chat history field: the shared history of the lobby and the table
// (CCommonCtrl::chatEdit, written by CMessageCtrl) and the history of each instant-message
// window (written by CIMCtrl). Only the shared one is laid out by Resize.
#include "kit/Sprite.h"
#include "kit/TextField.h"

struct ChatContext;

class CChatEdit : public kit::TextField {
public:
    explicit CChatEdit(ChatContext& context, int x = 0, int y = 381, int width = 330, int height = 105);

    // Overlay mode over the table. The layouts only ever switch it off, so it stays false.
    bool bOverlay = false;

    // Whole lines of the first line's height that fit the field; an empty field measures the
    // default line height.
    int GetNumberOfVisibleLines() const;
    // In the lobby: under the table list, left of the player list less the scroll bar's
    // column (ScrollBarColumn), down to 80 × gameScaleY + 1 above the screen's bottom. At a table: under the table view, right of the cue-ball
    // close-up, left of the player list.
    void Resize();
    // The column right of the field that its scroll bar takes: in the lobby the bar stands
    // beside the lines, so that no line runs under it (the lobby's history and its bar
    // together fill the space left of the player list); at a table the bar lies over the
    // field's right edge.
    double ScrollBarColumn() const;
    // A scroll thumb's height for this history: the visible share of the lines, the whole
    // height while every line fits.
    double ThumbHeight() const;
    // Redraws a scroll thumb of that width for this history, at x, and with toEnd at the
    // bottom of its track.
    void DrawThumb(kit::Sprite& thumb, double width, double x, bool toEnd) const;
    // Scrolls to where a thumb dragged to y (in the field's parent) stands on its track. A
    // thumb that fills its track leaves the first line in view.
    void ScrollToThumb(double thumbY, double thumbHeight);
    // The first line of the view that ends with the newest line whole (the empty line after
    // its break may be cut).
    int EndScrollV() const;
    // Whether the newest line shows whole: the view a new line keeps following. Judged by
    // EndScrollV, as the thumb places the view, and not by the last line the field can scroll
    // to, which counts the empty line after the last break: lines that filled the box with that
    // line cut stood at the end for the thumb and not for the next line, and the history stayed
    // where it was while lines went on under its edge.
    bool AtEnd() const { return scrollV() >= EndScrollV(); }
    // Moves a thumb to where ScrollToThumb reads the present scroll position.
    void PlaceThumb(kit::Sprite& thumb) const;
    void SetOverlay(bool b);

private:
    ChatContext& ctx_;
};
