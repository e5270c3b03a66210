// The ids of the requests whose id changed over the protocol's history, by
// packet version, written out here apart from the message declarations the
// builders take their ids from: the tests compare what the builders send with
// these, so that a wrong band in a declaration shows. One band a row: (first
// packet version, id); the first band holds from the oldest version.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <kelvanor/packets/layout.hpp>

namespace kelvanor::network::testing::expected_ids {

struct Band {
  packets::PacketVer first;
  std::uint16_t id;
};

// The id of the last band whose first version is not after `packetver`;
// below the first band, the first id.
constexpr std::uint16_t id_at(std::span<const Band> bands, packets::PacketVer packetver) {
  std::uint16_t id = bands.empty() ? 0 : bands.front().id;
  for (const auto& band : bands) {
    if (band.first > packetver) break;
    id = band.id;
  }
  return id;
}

inline constexpr std::array<Band, 7> zone_enter = {{{0, 0x0072},
                                                    {20040726, 0x007E},
                                                    {20040906, 0x00F5},
                                                    {20050110, 0x009B},
                                                    {20080910, 0x0436},
                                                    {20111102, 0x083C},
                                                    {20120307, 0x086A}}};
inline constexpr std::array<Band, 7> request_time = {{{0, 0x007E},
                                                      {20040726, 0x00F7},
                                                      {20040906, 0x0116},
                                                      {20041129, 0x0089},
                                                      {20101124, 0x0360},
                                                      {20111005, 0x0817},
                                                      {20120307, 0x0887}}};
inline constexpr std::array<Band, 7> request_move = {{{0, 0x0085},
                                                      {20040726, 0x009B},
                                                      {20040906, 0x0089},
                                                      {20041129, 0x00A7},
                                                      {20101124, 0x035F},
                                                      {20111005, 0x0364},
                                                      {20120307, 0x0437}}};
inline constexpr std::array<Band, 7> change_direction = {{{0, 0x009B},
                                                          {20040726, 0x009F},
                                                          {20040906, 0x00F3},
                                                          {20050110, 0x0085},
                                                          {20101124, 0x0361},
                                                          {20111005, 0x0366},
                                                          {20120307, 0x0890}}};
inline constexpr std::array<Band, 8> action_request = {{{0, 0x0089},
                                                        {20040726, 0x0193},
                                                        {20040906, 0x0085},
                                                        {20041129, 0x009F},
                                                        {20050110, 0x0190},
                                                        {20080910, 0x0437},
                                                        {20111102, 0x08AA},
                                                        {20120307, 0x0885}}};
inline constexpr std::array<Band, 7> reqname = {{{0, 0x0094},
                                                 {20040726, 0x0089},
                                                 {20040906, 0x009B},
                                                 {20041129, 0x008C},
                                                 {20101124, 0x0368},
                                                 {20111005, 0x088A},
                                                 {20120307, 0x096A}}};
inline constexpr std::array<Band, 8> solve_char_name = {{{0, 0x0193},
                                                         {20040726, 0x00A7},
                                                         {20040906, 0x00A2},
                                                         {20041129, 0x00F7},
                                                         {20050110, 0x00A2},
                                                         {20101124, 0x0369},
                                                         {20111005, 0x0838},
                                                         {20120307, 0x0368}}};
inline constexpr std::array<Band, 5> chat = {
    {{0, 0x008C}, {20040726, 0x00F3}, {20040906, 0x009F}, {20041129, 0x0085}, {20050110, 0x00F3}}};
inline constexpr std::array<Band, 5> party_invite_by_name = {
    {{0, 0x088D}, {20120307, 0x0929}, {20120410, 0x091C}, {20120418, 0x0802}, {20130320, 0x086D}}};
inline constexpr std::array<Band, 2> add_friend = {{{0, 0x0436}, {20120307, 0x0369}}};
inline constexpr std::array<Band, 6> use_item = {{{0, 0x00A7},
                                                  {20040726, 0x00F5},
                                                  {20040906, 0x0072},
                                                  {20041129, 0x0190},
                                                  {20050110, 0x009F},
                                                  {20080910, 0x0439}}};
inline constexpr std::array<Band, 7> drop_item = {{{0, 0x00A2},
                                                   {20040726, 0x0072},
                                                   {20040906, 0x0094},
                                                   {20041129, 0x0116},
                                                   {20101124, 0x0363},
                                                   {20111005, 0x0885},
                                                   {20120307, 0x02C4}}};
inline constexpr std::array<Band, 8> pickup_item = {{{0, 0x009F},
                                                     {20040726, 0x0094},
                                                     {20040906, 0x0113},
                                                     {20041129, 0x00A2},
                                                     {20050110, 0x00F5},
                                                     {20101124, 0x0362},
                                                     {20111005, 0x0815},
                                                     {20120307, 0x0865}}};
inline constexpr std::array<Band, 7> move_item_body_to_store = {{{0, 0x00F3},
                                                                 {20040726, 0x0113},
                                                                 {20040906, 0x007E},
                                                                 {20041129, 0x0094},
                                                                 {20101124, 0x0364},
                                                                 {20111005, 0x0893},
                                                                 {20120307, 0x093B}}};
inline constexpr std::array<Band, 7> move_item_store_to_body = {{{0, 0x00F5},
                                                                 {20040726, 0x0190},
                                                                 {20040906, 0x0193},
                                                                 {20050110, 0x00F7},
                                                                 {20101124, 0x0365},
                                                                 {20111005, 0x0897},
                                                                 {20120307, 0x0963}}};
inline constexpr std::array<Band, 4> close_store = {
    {{0, 0x0116}, {20040906, 0x00F7}, {20041129, 0x009B}, {20050110, 0x0193}}};
inline constexpr std::array<Band, 3> ack_store_password = {
    {{0, 0x023B}, {20111102, 0x0281}, {20120307, 0x0861}}};
inline constexpr std::array<Band, 7> use_skill = {{{0, 0x0113},
                                                   {20040726, 0x0085},
                                                   {20040906, 0x0190},
                                                   {20041129, 0x0072},
                                                   {20080910, 0x0438},
                                                   {20111102, 0x02C4},
                                                   {20120307, 0x0889}}};
inline constexpr std::array<Band, 8> use_skill_to_ground = {{{0, 0x0116},
                                                             {20040726, 0x008C},
                                                             {20040906, 0x00A7},
                                                             {20041129, 0x007E},
                                                             {20050110, 0x0113},
                                                             {20101124, 0x0366},
                                                             {20111005, 0x0369},
                                                             {20120307, 0x0438}}};
inline constexpr std::array<Band, 7> use_skill_to_ground_with_talkbox = {{{0, 0x00A2},
                                                                          {20040906, 0x008C},
                                                                          {20041129, 0x0113},
                                                                          {20050110, 0x007E},
                                                                          {20101124, 0x0367},
                                                                          {20111005, 0x08AD},
                                                                          {20120307, 0x0366}}};

}  // namespace kelvanor::network::testing::expected_ids
