# report subsystem: what the money went to, by comment and period
list(APPEND CORE_SOURCES
    report/report_comment.h
    report/report_comment.cpp
    report/report.h
    report/report.cpp
    report/report_text.h
    report/report_text.cpp
)
