# formats/season.h: the edition's season for the program and the checker, written from
# data/edition.tsv, the one table that states it (the generator reads the same table). Its header
# names the columns; the one row below gives first_day and last_day as YYYY-MM-DD. Paths start
# from this file, so the fuzzing build, whose source folder is fuzz/, writes the same header.
# Sets season_header to the written file; configure_file leaves it untouched when the season
# stays, so an edit elsewhere in the table rebuilds nothing.
get_filename_component(season_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(edition_table ${season_root}/data/edition.tsv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${edition_table})
file(STRINGS ${edition_table} edition_lines ENCODING UTF-8 REGEX "^[^#]")
list(LENGTH edition_lines edition_count)
if(NOT edition_count EQUAL 2)
  message(FATAL_ERROR "${edition_table}: a header and one row, not ${edition_count} lines")
endif()
list(GET edition_lines 0 edition_header)
list(GET edition_lines 1 edition_row)
string(REPLACE "\t" ";" edition_header "${edition_header}")
string(REPLACE "\t" ";" edition_row "${edition_row}")
foreach(end FIRST LAST)
  string(TOLOWER "${end}_day" column)
  list(FIND edition_header ${column} at)
  if(at LESS 0)
    message(FATAL_ERROR "${edition_table}: no column ${column}")
  endif()
  list(GET edition_row ${at} date)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "${edition_table}: ${column} ${date} is not YYYY-MM-DD")
  endif()
  set(SEASON_${end}_YEAR ${CMAKE_MATCH_1})
  math(EXPR SEASON_${end}_MONTH "1${CMAKE_MATCH_2} - 100")
  math(EXPR SEASON_${end}_DAY "1${CMAKE_MATCH_3} - 100")
endforeach()
set(season_header ${CMAKE_BINARY_DIR}/generated/formats/season.h)
configure_file(${season_root}/formats/season.h.in ${season_header} @ONLY)
