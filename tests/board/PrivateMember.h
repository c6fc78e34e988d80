#pragma once
// PrivateMember: how the board tests reach the board's private steps: a
// member pointer named in an explicit instantiation, where access is not
// checked, handed out through a friend function of a tag.
//
//   struct CheckWinLoseTag {
//       using type = void (Board::Board::*)();
//       friend type member(CheckWinLoseTag);
//   };
//   template struct PrivateMember<CheckWinLoseTag, &Board::Board::CheckWinLose>;
//   (board.*member(CheckWinLoseTag{}))();

namespace Ostrel::Testing {

template <class Tag, typename Tag::type Member>
struct PrivateMember {
    friend typename Tag::type member(Tag) { return Member; }
};

} // namespace Ostrel::Testing
