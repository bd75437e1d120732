# graph subsystem
list(APPEND CORE_SOURCES
    graph/graph_dates.h
    graph/graph_dates.cpp
    graph/graph_series.h
    graph/graph_series.cpp
    graph/pie_series.h
    graph/pie_series.cpp
    graph/graph_drawing.h
    graph/graph_drawing.cpp
)
list(APPEND CORE_SOURCES
    graph/graph_form.h
    graph/graph_form.cpp
)
list(APPEND UI_SOURCES
    graph/graph_dialog.h
    graph/graph_dialog.cpp
    graph/qt_graph_accessible.h
    graph/qt_graph_accessible.cpp
)
